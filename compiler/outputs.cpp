#include "compiler/outputs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "compiler/output_check.h"
#include "compiler/output_stats.h"
#include "platform/platform.h"
#include "script/console.h"

namespace {

// Named temporary files that exist right now, for the signal handler. Only
// touched with the cleanup signals blocked, so the handler sees a whole table.
// Every output a script holds may need one.
constexpr int kNamedTempMax = kPendingMax;
char named_temps[kNamedTempMax][kPathMax];
volatile sig_atomic_t named_temp_count = 0;

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t cleanup_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : kCleanupSignals)
        sigaddset(&set, sig);
    return set;
}

// Holds the cleanup signals back while it lives.
struct SignalsHeld {
    sigset_t before;
    SignalsHeld() {
        const sigset_t set = cleanup_set();
        sigprocmask(SIG_BLOCK, &set, &before);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

void remove_named_temps(int sig) {
    for (int i = 0; i < named_temp_count; ++i)
        unlink(named_temps[i]);
    signal(sig, SIG_DFL);
    raise(sig);
}

bool register_named_temp(const char* path) {
    const size_t length = std::strlen(path);
    if (named_temp_count >= kNamedTempMax || length >= kPathMax) return false;
    std::memcpy(named_temps[named_temp_count], path, length + 1);
    named_temp_count = named_temp_count + 1;
    return true;
}

void unregister_named_temp(const char* path) {
    for (int i = 0; i < named_temp_count; ++i) {
        if (std::strcmp(path, named_temps[i]) != 0) continue;
        std::memcpy(named_temps[i], named_temps[named_temp_count - 1], kPathMax);
        named_temp_count = named_temp_count - 1;
        return;
    }
}

mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

OutputOpened failed(int reason) {
    return OutputOpened{-1, 0, reason};
}

// A copy of `text` in the script's names, or nullptr when they are full.
const char* keep_text(StagedOutputs& outputs, const char* text) {
    const size_t length = std::strlen(text) + 1;
    if (outputs.pending_used + length > sizeof outputs.pending_text) return nullptr;
    char* copy = outputs.pending_text + outputs.pending_used;
    std::memcpy(copy, text, length);
    outputs.pending_used += static_cast<uint32_t>(length);
    return copy;
}

// A named temporary file in `folder`, for filesystems without anonymous ones.
int open_named_temp(StagedOutputs& outputs, const char* folder, PendingOutput& pending) {
    const SignalsHeld held;
    static constexpr char kPattern[] = "/.velkc-XXXXXX";
    const size_t length = std::strlen(folder);
    if (length + sizeof kPattern > kPathMax) {
        errno = ENAMETOOLONG;
        return -1;
    }
    char temp[kPathMax];
    std::memcpy(temp, folder, length);
    std::memcpy(temp + length, kPattern, sizeof kPattern);
    const int fd = mkostemp(temp, O_CLOEXEC);
    if (fd < 0) return -1;
    pending.temp = keep_text(outputs, temp);
    if (pending.temp == nullptr || !register_named_temp(temp)) {
        unlink(temp);
        close(fd);
        pending.temp = nullptr;
        errno = EMFILE;
        return -1;
    }
    pending.named = true;
    return fd;
}

// An empty file in the target's folder that no name leads to yet.
int open_staged_file(StagedOutputs& outputs, PendingOutput& pending) {
    char folder[kPathMax];
    folder_of(folder, sizeof folder, pending.target);
    const int fd = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    const int named = open_named_temp(outputs, folder, pending);
    if (named >= 0) fchmod(named, new_file_mode());
    return named;
}

// Where the output really goes: a link is followed, as writing in place would.
void resolve_target(StagedOutputs& outputs, PendingOutput& pending) {
    pending.target = pending.path;
    struct stat st {};
    if (lstat(pending.path, &st) != 0 || !S_ISLNK(st.st_mode)) return;
    char resolved[PATH_MAX];
    // A link that leads nowhere yet: the open creates the file it names.
    if (realpath(pending.path, resolved) == nullptr &&
        !dangling_link_destination(pending.path, resolved, sizeof resolved))
        return;
    if (const char* kept = keep_text(outputs, resolved)) pending.target = kept;
}

const char* seen_path(const StagedOutputs& outputs, const SeenOutput& seen) {
    return outputs.seen_text + seen.text;
}

void warn_duplicate(const StagedOutputs& outputs, const PendingOutput& later,
                    const SeenOutput& earlier) {
    if (outputs.script == nullptr) return;
    char where[kPathMax + 8] = "";
    if (std::strcmp(earlier.script, outputs.script_name) != 0 &&
        std::strlen(earlier.script) + 5 < sizeof where) {
        std::strcpy(where, " of ");
        std::strcat(where, earlier.script);
    }
    report(*outputs.script, ReportId::DUPLICATE_OUTPUT, later.place, later.path,
           static_cast<int>(earlier.line), static_cast<const char*>(where));
}

// Notes the output in the run's list; prints it for --list-outputs the first
// time; warns when an earlier section named it already.
void note_output(StagedOutputs& outputs, PendingOutput& pending) {
    char normalized[kPathMax];
    normalize_path(normalized, sizeof normalized, pending.path);
    bool listed = false;
    // From the latest: the warning names the section whose file this one replaces.
    for (int32_t i = outputs.seen_count - 1; i >= 0; --i) {
        if (std::strcmp(seen_path(outputs, outputs.seen[i]), normalized) != 0) continue;
        if (!listed) warn_duplicate(outputs, pending, outputs.seen[i]);
        listed = true;
        for (int32_t k = 0; k < outputs.pending_count; ++k)
            if (outputs.pending[k].seen == i) outputs.pending[k].dropped = true;
    }
    if (!listed && outputs.options.list) {
        console_print(ConsoleStream::OUT, pending.path);
        console_print(ConsoleStream::OUT, "\n");
    }
    const size_t length = std::strlen(normalized) + 1;
    if (outputs.seen_count >= kSeenMax || outputs.seen_used + length > kSeenTextMax) return;
    std::memcpy(outputs.seen_text + outputs.seen_used, normalized, length);
    pending.seen = outputs.seen_count;
    outputs.seen[outputs.seen_count++] =
        SeenOutput{outputs.seen_used, outputs.script_name, pending.line};
    outputs.seen_used += static_cast<uint32_t>(length);
}

// Whether a new file can be renamed over the existing `target` (`st`): its
// folder can be written, and is not sticky with the target another user's.
bool takes_new_name(const char* target, const struct stat& st) {
    char folder[kPathMax];
    folder_of(folder, sizeof folder, target);
    if (faccessat(AT_FDCWD, folder, W_OK | X_OK, AT_EACCESS) != 0) return false;
    struct stat folder_st {};
    if (stat(folder, &folder_st) != 0) return false;
    const uid_t user = geteuid();
    return (folder_st.st_mode & S_ISVTX) == 0 || user == 0 || st.st_uid == user ||
           folder_st.st_uid == user;
}

// Opens the output for a run that keeps it; returns the compiler's
// descriptor, or -1 with errno set.
int open_kept_output(StagedOutputs& outputs, PendingOutput& pending) {
    resolve_target(outputs, pending);
    struct stat st {};
    const bool exists = stat(pending.target, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe is written where it stands; it cannot be replaced.
        pending.in_place = true;
        return open(pending.target, O_RDWR | O_CLOEXEC);
    }
    if (exists && !takes_new_name(pending.target, st)) {
        pending.copy = true;
        return open_temp_file();
    }
    const int fd = open_staged_file(outputs, pending);
    if (fd >= 0 && exists) fchmod(fd, st.st_mode & 07777);
    return fd;
}

void release(PendingOutput& pending) {
    if (pending.fd >= 0) close(pending.fd);
    pending.fd = -1;
    if (pending.named) {
        unlink(pending.temp);
        unregister_named_temp(pending.temp);
        pending.named = false;
    }
}

OutputOpened staged_open(void* context, const OutputRequest& request) {
    auto& outputs = *static_cast<StagedOutputs*>(context);
    const OutputOptions& options = outputs.options;
    if (outputs.pending_count >= kPendingMax) {
        if (options.keep) return failed(kOutputsFull);
        // Nothing is kept under --check and --list-outputs, and the sections
        // before this one are finished: their records can go.
        outputs.pending_count = 0;
        outputs.pending_used = 0;
    }
    PendingOutput& pending = outputs.pending[outputs.pending_count];
    pending.fd = -1;
    pending.complete = pending.in_place = pending.named = pending.copy = pending.dropped = false;
    pending.seen = -1;
    // The name is the symbol read last.
    outputs.script = request.script;
    pending.place = request.script != nullptr ? symbol_place(*request.script) : ReportPlace{};
    pending.line = pending.place.begin.line;
    pending.path = pending.target = pending.temp = nullptr;
    char path[kPathMax];
    if (!join_output_path(path, sizeof path, options.output_dir, request.name))
        return failed(ENAMETOOLONG);
    pending.path = keep_text(outputs, path);
    if (pending.path == nullptr) return failed(ENAMETOOLONG);
    if (options.output_dir != nullptr && name_escapes_folder(request.name))
        return failed(kOutputEscapes);
    if (path_is_script_file(pending.path, request.script)) return failed(kOutputIsScript);
    if (options.check_at_open) {
        const int reason = output_open_failure(pending.path);
        // ENOENT comes only from a folder that is missing.
        if (reason != 0 && !(reason == ENOENT && options.folders_may_be_missing))
            return failed(reason);
    }

    int fd = -1;
    if (!options.keep) {
        BinaryFile file;
        if (!create_temp_file(file)) return failed(errno);
        fd = file.fd;
    } else {
        fd = open_kept_output(outputs, pending);
        if (fd < 0) return failed(errno);
        pending.fd = dup(fd);
        if (pending.fd < 0) {
            const int reason = errno;
            close(fd);
            const SignalsHeld held;
            release(pending);
            return failed(reason);
        }
    }
    note_output(outputs, pending);
    ++outputs.pending_count;
    return OutputOpened{fd, static_cast<int16_t>(outputs.pending_count - 1), 0};
}

void print_stats(const StagedOutputs& outputs, const PendingOutput& pending,
                 const OutputStats& stats) {
    char line[kPathMax + 256];
    const int length = format_output_stats(line, sizeof line, pending.path, stats);
    if (length > 0)
        console_write(ConsoleStream::OUT, line,
                      std::min(static_cast<size_t>(length), sizeof line - 1));
    if (outputs.script != nullptr)
        report_nearly_full(*outputs.script, pending.place, pending.path, stats);
}

void staged_finished(void* context, int16_t handle, const OutputStats* stats) {
    auto& outputs = *static_cast<StagedOutputs*>(context);
    if (handle < 0 || handle >= outputs.pending_count) return;
    PendingOutput& pending = outputs.pending[handle];
    pending.complete = stats != nullptr;
    if (stats != nullptr && outputs.options.stats) print_stats(outputs, pending, *stats);
}

} // namespace

void start_outputs(StagedOutputs& outputs, const OutputOptions& options) {
    outputs.options = options;
    outputs.unwritten = UnwrittenOutput{"", 0};
    outputs.script = nullptr;
    outputs.script_name = "";
    outputs.pending_count = 0;
    outputs.pending_used = 0;
    outputs.seen_count = 0;
    outputs.seen_used = 0;
}

OutputTarget staged_output_target(StagedOutputs& outputs) {
    return OutputTarget{&outputs, staged_open, staged_finished};
}

void begin_script_outputs(StagedOutputs& outputs, const char* script_name) {
    outputs.script_name = script_name;
    outputs.pending_count = 0;
    outputs.pending_used = 0;
}

bool commit_script_outputs(StagedOutputs& outputs) {
    const SignalsHeld held; // all of the script's outputs, or (after SIGKILL) whole files
    int32_t count = 0;
    int32_t chosen[kPendingMax];
    bool all = true;
    for (int32_t i = 0; i < outputs.pending_count && all; ++i) {
        const PendingOutput& pending = outputs.pending[i];
        if (pending.fd < 0 || pending.dropped) continue; // nothing staged, or replaced
        if (!pending.complete) {
            outputs.unwritten = UnwrittenOutput{pending.path, -1};
            all = false;
        } else if (!pending.in_place) {
            chosen[count] = i;
            outputs.commit[count++] =
                CommitFile{pending.named ? -1 : pending.fd, pending.named ? pending.temp : nullptr,
                           pending.target, pending.copy};
        }
    }
    CommitFailure failure{};
    if (all && !commit_files(outputs.commit, count, failure)) {
        outputs.unwritten =
            UnwrittenOutput{outputs.pending[chosen[failure.file]].path, failure.reason};
        all = false;
    }
    for (int32_t i = 0; i < outputs.pending_count; ++i) {
        PendingOutput& pending = outputs.pending[i];
        // Its name is the target's now, or was taken back by the commit.
        if (all && pending.named && !pending.dropped) {
            unregister_named_temp(pending.temp);
            pending.named = false;
        }
        release(pending);
    }
    outputs.pending_count = 0;
    return all;
}

void drop_script_outputs(StagedOutputs& outputs) {
    const SignalsHeld held;
    for (int32_t i = 0; i < outputs.pending_count; ++i)
        release(outputs.pending[i]);
    outputs.pending_count = 0;
}

void install_cleanup_handlers() {
    for (const int sig : kCleanupSignals) {
        struct sigaction before {};
        sigaction(sig, nullptr, &before);
        if (before.sa_handler == SIG_IGN) continue; // left ignored, as the caller wanted
        struct sigaction action {};
        action.sa_handler = remove_named_temps;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(sig, &action, nullptr);
    }
}
