#include "velkfmt/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int read_all(int fd, std::string& text) {
    text.clear();
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        text.append(block, static_cast<size_t>(got));
    }
}

int read_file(const char* path, std::string& text) {
    int fd;
    do {
        fd = open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat info {};
    int failure = 0;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        failure = EISDIR;
    else
        failure = read_all(fd, text);
    close(fd);
    return failure;
}

namespace {

int write_all(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return EIO;
        done += static_cast<size_t>(put);
    }
    return 0;
}

} // namespace

int replace_file(const char* path, std::string_view text) {
    // A link is followed: the file it names is rewritten, and the link stays.
    char target[PATH_MAX];
    if (realpath(path, target) == nullptr) return errno;
    struct stat info {};
    if (stat(target, &info) != 0) return errno;
    std::string temp = std::string(target) + ".velkfmt-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return errno;
    int failure = write_all(fd, text);
    if (failure == 0 && fchmod(fd, info.st_mode & 07777) != 0) failure = errno;
    if (failure == 0 && fsync(fd) != 0) failure = errno;
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && rename(temp.c_str(), target) != 0) failure = errno;
    if (failure != 0) unlink(temp.c_str());
    return failure;
}
