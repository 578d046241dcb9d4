#pragma once

// A file written whole or not at all: its bytes go to an anonymous file in
// the folder of `path`, which is moved over `path` once complete (a link
// there is followed). Where the folder has no anonymous files they go to one
// in $TMPDIR, copied at the end to a hidden file beside `path` that is then
// moved over it. A path that names a device or a pipe is written where it stands.
struct StagedFile {
    const char* path;
    int fd;      // where the bytes go; -1 when closed
    bool copied; // `fd` lies elsewhere: its bytes are copied beside `path` at the end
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
