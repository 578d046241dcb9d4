#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

// The file that -o names, when it is one of the files that were read.

// A file that was read, as the file system knows it, and whether its section
// made it into the script.
struct InputFile {
    dev_t device;
    ino_t inode;
    bool printed;
};

// Notes the regular file open on `stream` (or named `path`, when `stream` is
// null) in `inputs`; a file that is no regular file cannot be the output.
void note_input(std::vector<InputFile>& inputs, std::FILE* stream, const char* path, bool printed);

// Whether `path` names one of `inputs`, by any name or link; `printed` then
// tells whether every reading of that file made it into the script.
bool names_input(const std::vector<InputFile>& inputs, const char* path, bool& printed);

// Writes `text` to a temporary file beside the file that `path` leads to and
// renames it over that file, with the file's permissions, so that the file
// holds either its old bytes or all of `text`. False with errno set when it
// could not, and nothing of the temporary file is left behind.
bool replace_file(const char* path, const std::string& text);
