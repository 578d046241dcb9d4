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

} // namespace

int open_staged(StagedFile& file, const char* path) {
    // A link is followed, as writing in place would follow it.
    struct stat link {};
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode) && realpath(path, file.target) != nullptr)
        path = file.target;
    file.path = path;
    file.fd = -1;
    file.named = false;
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
    file.fd = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, new_file_mode());
    if (file.fd >= 0) return 0;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    if (!temp_name(file.temp, sizeof file.temp, path, "XXXXXX")) return ENAMETOOLONG;
    file.fd = mkostemp(file.temp, O_CLOEXEC);
    if (file.fd < 0) return errno;
    fchmod(file.fd, new_file_mode());
    file.named = true;
    return 0;
}

int commit_staged(StagedFile& file) {
    if (file.fd < 0) return EBADF;
    int reason = 0;
    if (file.in_place || file.named) {
        if (close(file.fd) != 0) reason = errno;
        file.fd = -1;
        if (file.named && reason == 0 && rename(file.temp, file.path) != 0) reason = errno;
        if (file.named && reason != 0) unlink(file.temp);
        file.named = false;
        return reason;
    }
    // An anonymous file gets a hidden name first: a link cannot replace a file.
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", file.fd);
    char suffix[32];
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(suffix, sizeof suffix, "%ld-%d", static_cast<long>(getpid()), attempt);
        if (!temp_name(file.temp, sizeof file.temp, file.path, suffix)) {
            reason = ENAMETOOLONG;
            break;
        }
        int linked = linkat(AT_FDCWD, proc, AT_FDCWD, file.temp, AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT)
            linked = linkat(file.fd, "", AT_FDCWD, file.temp, AT_EMPTY_PATH);
        if (linked != 0 && errno == EEXIST) continue;
        if (linked != 0) {
            reason = errno;
            break;
        }
        if (rename(file.temp, file.path) != 0) {
            reason = errno;
            unlink(file.temp);
        }
        break;
    }
    if (close(file.fd) != 0 && reason == 0) reason = errno;
    file.fd = -1;
    return reason;
}

void drop_staged(StagedFile& file) {
    if (file.fd >= 0) close(file.fd);
    if (file.named) unlink(file.temp);
    file.fd = -1;
    file.named = false;
}
