#pragma once
#include <string>
#include <string_view>

// Reads the whole of `fd` into `text`; 0, or the errno of the failed read.
int read_all(int fd, std::string& text);
// A script's bytes, read whole. Not mapped: a file cut short by another
// process while it is laid out would end the program with SIGBUS.
struct ScriptText {
    std::string read;
    std::string_view view() const { return read; }
};

// Reads the file `path` whole; 0, or the errno of the failure. A regular
// file's descriptor is left open in `fd` for the caller to read again and
// close; else `fd` is -1.
int read_file(const char* path, ScriptText& text, int& fd);

// Replaces the file at `path` with `text`: written whole to a new file in the
// same folder with the old one's mode, then renamed over it, so that a failed
// write leaves the old file as it was. 0, or the errno of the failure.
int replace_file(const char* path, std::string_view text);
