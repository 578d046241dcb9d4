/*
 * Probes a descriptor for seeking and, where that fails, drains it block by block through
 * copy_rest and write_all into a temporary file.
 */
#include "script/seekable_input.h"

#include <cerrno>
#include <unistd.h>

#include "platform/platform.h"

namespace {

bool write_all(int fd, const uint8_t* bytes, ssize_t count) {
    while (count > 0) {
        const ssize_t done = write(fd, bytes, static_cast<size_t>(count));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        // A write may be partial: of 100 bytes with 60 taken, the next pass sends the last 40.
        bytes += done;
        count -= done;
    }
    return true;
}

// Copies everything `in` still holds onto `out`; false on a failed read or write.
bool copy_rest(int in, int out, uint8_t* buffer, int32_t size) {
    for (;;) {
        const ssize_t got = read(in, buffer, static_cast<size_t>(size));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!write_all(out, buffer, got)) return false;
    }
}

} // namespace

int seekable_input(int fd, uint8_t* buffer, int32_t size) {
    // Seeking by 0 only asks for the position and moves nothing; a negative `fd` goes back
    // unchanged.
    if (fd < 0 || lseek(fd, 0, SEEK_CUR) >= 0) return fd;
    const int copy = open_temp_file();
    // Copying leaves the offset at the end, so the copy must be rewound before it is read.
    const bool copied =
        copy >= 0 && copy_rest(fd, copy, buffer, size) && lseek(copy, 0, SEEK_SET) == 0;
    close(fd);
    if (copied) return copy;
    if (copy >= 0) close(copy);
    return -1;
}
