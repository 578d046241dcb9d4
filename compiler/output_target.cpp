/*
 * Opens output files through one replaceable target and tells that target when each is finished.
 * The chosen target and the current script are process-wide state, so both must be set before
 * open_output_file, which passes the script along with each request. The handle it gives back
 * belongs to the target and returns through finish_output_file. The classic target compares the
 * opened file with the script by device and inode before emptying it.
 */
#include "compiler/output_target.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OutputOpened classic_open(void*, const OutputRequest& request) {
    // Not truncated at the open: the script must survive an output that turns out to be it.
    const int fd = open(request.name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return OutputOpened{-1, 0, errno};
    // Must come before ftruncate: once the file is emptied, finding that it is the script would be
    // too late to save its text.
    if (is_script_file(fd, request.script)) {
        close(fd);
        return OutputOpened{-1, 0, kOutputIsScript};
    }
    struct stat st {};
    // Devices and pipes keep what "w+b" would leave them: they cannot be truncated.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
        // Saved first, since close may overwrite errno.
        const int reason = errno;
        close(fd);
        return OutputOpened{-1, 0, reason};
    }
    return OutputOpened{fd, 0, 0};
}

OutputOpened discard_open(void*, const OutputRequest&) {
    BinaryFile file;
    if (!create_temp_file(file)) return OutputOpened{-1, 0, errno};
    return OutputOpened{file.fd, 0, 0};
}

void nothing_to_finish(void*, int16_t, const OutputStats*) {}

OutputTarget chosen{nullptr, classic_open, nothing_to_finish};
const SourceFile* current_script = nullptr;

bool same_file(const struct stat& st, const SourceFile* script) {
    // Without an open script there is nothing to protect, so no file matches.
    if (script == nullptr || script->stream.fd < 0) return false;
    struct stat source {};
    if (fstat(script->stream.fd, &source) != 0) return false;
    return st.st_dev == source.st_dev && st.st_ino == source.st_ino;
}

} // namespace

OutputTarget& output_target() {
    return chosen;
}

OutputTarget classic_output_target() {
    return OutputTarget{nullptr, classic_open, nothing_to_finish};
}

OutputTarget discard_output_target() {
    return OutputTarget{nullptr, discard_open, nothing_to_finish};
}

void set_output_script(const SourceFile* script) {
    current_script = script;
}

bool open_output_file(BinaryFile& file, const char* name, int16_t& handle, int& reason) {
    // The script may be nullptr here; the comparison in classic_open then finds no match.
    const OutputOpened opened = chosen.open(chosen.context, OutputRequest{name, current_script});
    handle = opened.handle;
    reason = opened.reason;
    adopt_binary_file(file, opened.fd);
    return opened.fd >= 0;
}

void finish_output_file(int16_t handle, const OutputStats* stats) {
    chosen.finished(chosen.context, handle, stats);
}

const char* output_failure_text(int reason) {
    // The special reasons are negative and errno values positive, so one int carries both and the
    // default case can go to strerror.
    switch (reason) {
    case kOutputIsScript: return "it is the script being compiled";
    case kOutputEscapes: return "it lies outside the output folder";
    case kOutputsFull: return "the script has more outputs than can be held until its end";
    default: return std::strerror(reason);
    }
}

bool is_script_file(int fd, const SourceFile* script) {
    struct stat st {};
    return fstat(fd, &st) == 0 && same_file(st, script);
}

bool path_is_script_file(const char* path, const SourceFile* script) {
    struct stat st {};
    return stat(path, &st) == 0 && same_file(st, script);
}
