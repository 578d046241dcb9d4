#pragma once
// Placeholder: the DOS text stream is being written.
struct DosTextStream {
    int fd;
};
