#include "compiler/output_check.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "compiler/output_paths.h"

namespace {

// As the kernel counts the links followed in one path.
constexpr int kLinksMax = 40;

// 0 when the calling user may `mode` the file at `path`, else why not.
int access_failure(const char* path, int mode) {
    return faccessat(AT_FDCWD, path, mode, AT_EACCESS) == 0 ? 0 : errno;
}

// A new file named `path`, whose folder must exist and take a new name.
int creation_failure(const char* path) {
    char folder[kPathMax];
    folder_of(folder, sizeof folder, path);
    struct stat st {};
    if (stat(folder, &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (const int reason = access_failure(folder, W_OK | X_OK); reason != 0) return reason;
    const char* slash = std::strrchr(path, '/');
    const size_t length = std::strlen(slash != nullptr ? slash + 1 : path);
    const long name_max = pathconf(folder, _PC_NAME_MAX);
    if (name_max > 0 && length > static_cast<size_t>(name_max)) return ENAMETOOLONG;
    return 0;
}

// Where a link that leads nowhere would have its file created: its text,
// taken from the link's own folder when it is relative. False when it does not fit.
bool link_destination(const char* link, char* out, size_t size) {
    char text[kPathMax];
    const ssize_t length = readlink(link, text, sizeof text - 1);
    if (length < 0) return false;
    text[length] = '\0';
    if (text[0] == '/') return join_output_path(out, size, nullptr, text);
    char folder[kPathMax];
    folder_of(folder, sizeof folder, link);
    return join_output_path(out, size, folder, text);
}

} // namespace

int output_open_failure(const char* path) {
    struct stat st {};
    if (stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        return access_failure(path, R_OK | W_OK);
    }
    if (errno != ENOENT) return errno;
    char destination[kPathMax];
    if (dangling_link_destination(path, destination, sizeof destination))
        return creation_failure(destination);
    if (errno == ELOOP || errno == ENAMETOOLONG) return errno;
    return creation_failure(path);
}

bool dangling_link_destination(const char* path, char* out, size_t size) {
    char followed[kPathMax];
    for (int links = 0; links <= kLinksMax; ++links) {
        struct stat st {};
        if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (links == 0) {
                errno = ENOENT;
                return false;
            }
            return join_output_path(out, size, nullptr, path);
        }
        char next[kPathMax];
        if (!link_destination(path, next, sizeof next)) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::memcpy(followed, next, sizeof followed);
        path = followed;
    }
    errno = ELOOP;
    return false;
}
