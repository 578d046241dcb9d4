/*
 * Reads scripts whole and replaces files without a moment at which a half-written one bears the
 * name. read_file opens a path and leaves the reading to read_all, which also serves standard
 * input. replace_file writes a temporary neighbour through write_all and renames it into place
 * once every step has succeeded. Failures come back as errno values, with 0 for success.
 */
#include "velkfmt/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int read_all(int fd, std::string& text) {
    text.clear();
    // A file's size is known: one read into room for all of it, and one more to see its end.
    struct stat info {};
    size_t room = 64 * 1024;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        room = static_cast<size_t>(info.st_size) + 1;
    size_t used = 0;
    for (;;) {
        if (text.size() == used) {
            text.resize(used + room);
            // Doubles the buffer for a stream: 64 KiB, then 128, then 256. A regular file of 1000
            // bytes starts with 1001 instead, so the read that finds its end needs no growth.
            room = used + room; // the rest of a stream comes in ever larger reads
        }
        const ssize_t got = read(fd, text.data() + used, text.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // Drops the unused tail of the buffer; after a failed read the bytes that did arrive
            // stay in `text`.
            text.resize(used);
            return got < 0 ? errno : 0;
        }
        used += static_cast<size_t>(got);
    }
}

int read_file(const char* path, ScriptText& text, int& fd) {
    do {
        fd = open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat info {};
    int failure = 0;
    const bool known = fstat(fd, &info) == 0;
    if (known && S_ISDIR(info.st_mode)) {
        failure = EISDIR;
    } else {
        failure = read_all(fd, text.read);
    }
    // The descriptor outlives the call only for a regular file that was read without failure; a
    // pipe could not be read a second time.
    if (failure != 0 || !known || !S_ISREG(info.st_mode)) {
        close(fd);
        fd = -1;
    }
    return failure;
}

namespace {

int write_all(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        // A write that takes nothing and reports no error would otherwise keep this loop going for
        // ever.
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
    // In the folder of the target, since rename cannot move a file across file systems.
    std::string temp = std::string(target) + ".velkfmt-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return errno;
    int failure = write_all(fd, text);
    // mkstemp creates the file for its owner alone, so the old mode is put on before the rename;
    // the mask drops the file type bits from st_mode.
    if (failure == 0 && fchmod(fd, info.st_mode & 07777) != 0) failure = errno;
    // The bytes are flushed to disk before the rename, lest a crash leave the name on a file
    // without its content.
    if (failure == 0 && fsync(fd) != 0) failure = errno;
    // Closed even after a failure, but the first errno is the one kept.
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && rename(temp.c_str(), target) != 0) failure = errno;
    if (failure != 0) unlink(temp.c_str());
    return failure;
}
