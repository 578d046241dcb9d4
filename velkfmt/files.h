#pragma once
#include <string>
#include <string_view>

// Reads the whole of `fd` into `text`; 0, or the errno of the failed read.
int read_all(int fd, std::string& text);
// Reads the file `path` whole; 0, or the errno of the failure.
int read_file(const char* path, std::string& text);

// Replaces the file at `path` with `text`: written whole to a new file in the
// same folder with the old one's mode, then renamed over it, so that a failed
// write leaves the old file as it was. 0, or the errno of the failure.
int replace_file(const char* path, std::string_view text);
