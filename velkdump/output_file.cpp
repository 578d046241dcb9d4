/*
 * Lets the output take the place of a file that was also read. Inputs are noted by device and
 * inode as they are read, the output path is then compared with those notes, and a match can be
 * replaced through a temporary file.
 */
#include "velkdump/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return false;
        // A write may take only part of the text; the next one starts after the bytes already
        // taken.
        done += static_cast<size_t>(wrote);
    }
    return true;
}

} // namespace

void note_input(std::vector<InputFile>& inputs, std::FILE* stream, const char* path, bool printed) {
    struct stat st {};
    const int got = stream != nullptr ? fstat(fileno(stream), &st) : stat(path, &st);
    if (got == 0 && S_ISREG(st.st_mode)) inputs.push_back(InputFile{st.st_dev, st.st_ino, printed});
}

bool names_input(const std::vector<InputFile>& inputs, const char* path, bool& printed) {
    struct stat st {};
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    bool found = false;
    // One unprinted reading turns this false for good, so a file read twice counts as printed only
    // if both readings were.
    printed = true;
    for (const InputFile& input : inputs) {
        if (input.device != st.st_dev || input.inode != st.st_ino) continue;
        found = true;
        printed = printed && input.printed;
    }
    return found;
}

bool replace_file(const char* path, const std::string& text) {
    // The file a link leads to is replaced, not the link.
    char target[PATH_MAX];
    struct stat st {};
    if (realpath(path, target) == nullptr || stat(target, &st) != 0) return false;
    const std::string name(target);
    // A rename cannot cross file systems, so the temporary file goes into the target's own folder:
    // /a/b gives /a/.velkdump-XXXXXX, whose Xs mkstemp fills in.
    std::string temp = name.substr(0, name.rfind('/') + 1) + ".velkdump-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool done = fchmod(fd, st.st_mode & 07777) == 0 && write_all(fd, text);
    // Kept now because close and unlink may change errno before the caller reads it.
    int reason = errno;
    if (close(fd) != 0 && done) {
        done = false;
        reason = errno;
    }
    if (done && rename(temp.c_str(), target) != 0) {
        done = false;
        reason = errno;
    }
    if (done) return true;
    unlink(temp.c_str());
    errno = reason;
    return false;
}
