#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/platform.h"

bool ensure_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free descriptor is the one just found closed.
        const int null_fd = open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (null_fd < 0) return false;
        if (null_fd != fd) {
            close(null_fd);
            return false;
        }
    }
    return true;
}
