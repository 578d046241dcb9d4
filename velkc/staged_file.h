#pragma once

// A file written whole or not at all: its bytes go to an anonymous file in
// the folder of `path`, or to a hidden named one where the folder has no
// anonymous files, which is moved over `path` once complete (a link there is
// followed). A path that names a device or a pipe is written where it stands.
struct StagedFile {
    const char* path;
    int fd;     // where the bytes go; -1 when closed
    bool named; // `temp` holds the hidden name
    bool in_place;
    char temp[4096 + 64];
    char target[4096]; // where a link at the path leads
};

// 0 with `file.fd` open for writing, else the errno of the failure.
int open_staged(StagedFile& file, const char* path);
// Puts the file in place and closes it: 0, or the errno of the failure, after
// which `path` is as it was.
int commit_staged(StagedFile& file);
// Closes the file and forgets it; `path` stays as it was.
void drop_staged(StagedFile& file);
