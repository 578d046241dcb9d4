#include "velkc/staged_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "compiler/output_paths.h"
#include "platform/platform.h"

namespace {

mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The hidden name beside the target, with `suffix` behind it.
bool temp_name(char* out, size_t size, const char* path, const char* suffix) {
    char folder[kPathMax];
    folder_of(folder, sizeof folder, path);
    const char* slash = std::strrchr(path, '/');
    const char* base = slash != nullptr ? slash + 1 : path;
    const int length = std::snprintf(out, size, "%s/.%s.%s", folder, base, suffix);
    return length > 0 && static_cast<size_t>(length) < size;
}

// Gives the anonymous file a hidden name beside the target, then moves it
// over the target: a link cannot replace a file.
int link_beside(StagedFile& file) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", file.fd);
    char suffix[32];
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(suffix, sizeof suffix, "%ld-%d", static_cast<long>(getpid()), attempt);
        if (!temp_name(file.temp, sizeof file.temp, file.path, suffix)) return ENAMETOOLONG;
        int linked = linkat(AT_FDCWD, proc, AT_FDCWD, file.temp, AT_SYMLINK_FOLLOW);
        // Without /proc: a privileged process may link the descriptor itself.
        if (linked != 0 && errno == ENOENT)
            linked = linkat(file.fd, "", AT_FDCWD, file.temp, AT_EMPTY_PATH);
        if (linked != 0 && errno == EEXIST) continue;
        if (linked != 0) return errno;
        if (rename(file.temp, file.path) == 0) return 0;
        const int reason = errno;
        unlink(file.temp);
        return reason;
    }
    return EEXIST;
}

// Copies the bytes of `from`, from its start, to `to`.
int copy_bytes(int from, int to) {
    char bytes[8192];
    for (off_t at = 0;;) {
        const ssize_t got = pread(from, bytes, sizeof bytes, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = write(to, bytes + done, static_cast<size_t>(got - done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) return wrote < 0 ? errno : EIO;
            done += wrote;
        }
        at += got;
    }
}

// Copies the file to a hidden name beside the target, then moves it over the target.
int copy_beside(StagedFile& file) {
    if (!temp_name(file.temp, sizeof file.temp, file.path, "XXXXXX")) return ENAMETOOLONG;
    const int fd = mkostemp(file.temp, O_CLOEXEC);
    if (fd < 0) return errno;
    fchmod(fd, new_file_mode());
    int reason = copy_bytes(file.fd, fd);
    if (close(fd) != 0 && reason == 0) reason = errno;
    if (reason == 0 && rename(file.temp, file.path) != 0) reason = errno;
    if (reason != 0) unlink(file.temp);
    return reason;
}

} // namespace

int open_staged(StagedFile& file, const char* path) {
    // A link is followed, as writing in place would follow it.
    struct stat link {};
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode) && realpath(path, file.target) != nullptr)
        path = file.target;
    file.path = path;
    file.fd = -1;
    file.copied = false;
    file.in_place = false;
    struct stat info {};
    if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) return EISDIR;
        file.fd = open(path, O_WRONLY | O_CLOEXEC);
        file.in_place = true;
        return file.fd >= 0 ? 0 : errno;
    }
    char folder[kPathMax];
    folder_of(folder, sizeof folder, path);
    file.fd = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, new_file_mode());
    if (file.fd >= 0) return 0;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    // The folder must take the file at the end: a run that cannot keep its log fails first.
    if (access(folder, W_OK | X_OK) != 0) return errno;
    file.fd = open_temp_file();
    if (file.fd < 0) return EIO;
    file.copied = true;
    return 0;
}

int commit_staged(StagedFile& file) {
    if (file.fd < 0) return EBADF;
    int reason = 0;
    if (file.in_place) {
        if (close(file.fd) != 0) reason = errno;
    } else if (file.copied) {
        reason = copy_beside(file);
        close(file.fd);
    } else {
        reason = link_beside(file);
        if (close(file.fd) != 0 && reason == 0) reason = errno;
    }
    file.fd = -1;
    return reason;
}

void drop_staged(StagedFile& file) {
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
}
