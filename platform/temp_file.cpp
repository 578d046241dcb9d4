/*
 * Makes temporary files that keep no name, and fills a descriptor with bytes, carrying on after
 * partial writes until all are in.
 */
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

int open_temp_file() {
    const char* dir = std::getenv("TMPDIR");
    if (dir == nullptr || dir[0] == '\0') dir = "/tmp";
    int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // Filesystems without O_TMPFILE: a private name, removed at once.
    char path[4096];
    const int length = std::snprintf(path, sizeof path, "%s/velkrc-XXXXXX", dir);
    // snprintf returns the length the whole path needs, so 4096 or more means the template was cut
    // short.
    if (length <= 0 || length >= static_cast<int>(sizeof path)) return -1;
    fd = mkostemp(path, O_CLOEXEC);
    if (fd >= 0) unlink(path);
    return fd;
}

int fill_temp_file(int fd, const char* bytes, size_t size) {
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < size) {
        const ssize_t put = write(fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure too, since retrying it could loop forever.
        if (put <= 0) {
            close(fd);
            return -1;
        }
        done += static_cast<size_t>(put);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
