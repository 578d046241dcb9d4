/*
 * Opens output files for the compiler and puts them in place once the whole script may keep them.
 * velkc_open stages an output in the target's folder and records it in pending, velkc_finished
 * marks it complete, and then commit_script_outputs moves it over its target or
 * drop_script_outputs discards it. begin_script_outputs comes before each script; the seen list
 * outlives it, so duplicates are found across the run. Devices and pipes are written directly.
 * Staged files that have a name are also kept in a table from which a signal handler removes them.
 */
#include "velkc/outputs.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "compiler/output_stats.h"
#include "script/console.h"

namespace {

// Named temporary files that exist right now, for the signal handler. Only
// touched with the cleanup signals blocked, so the handler sees a whole table.
constexpr int kNamedTempMax = 64;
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
        // The old mask is saved and put back rather than the signals simply unblocked, so a hold
        // inside another does not end the outer one early. A signal that arrived meanwhile is
        // delivered when the mask is restored.
        sigprocmask(SIG_BLOCK, &set, &before);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// Runs as a signal handler, so it keeps to calls that are allowed there: no allocation and no
// stdio. Restoring the default action and raising the signal again makes the process end by that
// signal, which its parent can see.
void remove_named_temps(int sig) {
    for (int i = 0; i < named_temp_count; ++i)
        unlink(named_temps[i]);
    signal(sig, SIG_DFL);
    raise(sig);
}

bool register_named_temp(const std::string& path) {
    // False when the table is full or the path with its final NUL does not fit a slot. The handler
    // would not know such a file, so the caller must remove it.
    if (named_temp_count >= kNamedTempMax || path.size() >= kPathMax) return false;
    std::memcpy(named_temps[named_temp_count], path.c_str(), path.size() + 1);
    named_temp_count = named_temp_count + 1;
    return true;
}

// Call this with the cleanup signals held, as the handler must not read a half-copied slot. The
// last entry fills the gap, which keeps the used slots at 0 to count - 1: with three entries,
// removing slot 0 moves slot 2 there and leaves two.
void unregister_named_temp(const std::string& path) {
    for (int i = 0; i < named_temp_count; ++i) {
        if (path != named_temps[i]) continue;
        std::memcpy(named_temps[i], named_temps[named_temp_count - 1], kPathMax);
        named_temp_count = named_temp_count - 1;
        return;
    }
}

mode_t new_file_mode() {
    // umask can be read only by setting it, so it is set to 0 and put back at once. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

OutputOpened failed(int reason) {
    return OutputOpened{-1, 0, reason};
}

// A named temporary file in `folder`, for filesystems without anonymous ones.
int open_named_temp(const char* folder, std::string& temp) {
    // Held from before the file exists until it is in the table; a signal in between would leave
    // the file behind.
    const SignalsHeld held;
    std::string pattern = std::string(folder) + "/.velkc-XXXXXX";
    // mkostemp replaces the X characters in pattern itself, so from here on pattern is the real
    // name.
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (!register_named_temp(pattern)) {
        unlink(pattern.c_str());
        close(fd);
        // Set after unlink and close, which may change errno, because the caller reports it as the
        // reason.
        errno = EMFILE;
        return -1;
    }
    temp = pattern;
    return fd;
}

// An empty file in the target's folder that no name leads to yet.
int open_staged_file(const char* target, PendingOutput& pending) {
    char folder[kPathMax];
    folder_of(folder, sizeof folder, target);
    // O_EXCL must not be added: with O_TMPFILE it forbids giving the file a name later, which
    // link_and_rename relies on.
    const int fd = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    // These three errors can mean that the kernel or the filesystem has no unnamed files, so a
    // named one is tried. Another error, such as a missing folder, goes back with its errno.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    const int named = open_named_temp(folder, pending.temp);
    if (named < 0) return -1;
    pending.named = true;
    // mkostemp creates the file with mode 0600; this gives it the mode an ordinary new file would
    // have.
    fchmod(named, new_file_mode());
    return named;
}

// Where the output really goes: a link is followed, as writing in place would.
std::string resolve_target(const char* path) {
    struct stat st {};
    // A missing path and one that is no link are used as given, and so is a link that leads
    // nowhere, where realpath fails.
    if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path, resolved) == nullptr) return path;
    return resolved;
}

void warn_duplicate(const VelkcOutputs& outputs, const SeenOutput& earlier, int32_t line) {
    // velkrc has no words for it, and the classic form prints only what velkrc prints.
    if (outputs.options->diagnostics == DiagnosticForm::CLASSIC) return;
    std::FILE* err = console().err;
    std::fprintf(err, "%s:%d: warning: output %s is also written on line %d", outputs.script_name,
                 static_cast<int>(line), earlier.path.c_str(), static_cast<int>(earlier.line));
    // The script is named only when the earlier output came from another one; within the same
    // script the line number is enough.
    if (earlier.script != outputs.script_name) std::fprintf(err, " of %s", earlier.script.c_str());
    std::fputs("; the later file is kept\n", err);
}

// Notes the output in the run's list; prints it for --list-outputs the first time.
size_t note_output(VelkcOutputs& outputs, const std::string& path, int32_t line) {
    char normalized[kPathMax];
    normalize_path(normalized, sizeof normalized, path.c_str());
    for (size_t i = 0; i < outputs.seen.size(); ++i) {
        if (outputs.seen[i].normalized != normalized) continue;
        warn_duplicate(outputs, outputs.seen[i], line);
        // The earlier output is marked, not erased, because handles are indexes into pending. One
        // from an earlier script is no longer in pending; the later file replaces it on commit.
        for (PendingOutput& pending : outputs.pending)
            if (pending.seen == i) pending.dropped = true;
        // A duplicate gets its own entry, so that later messages about it carry this script and
        // line.
        outputs.seen.push_back(SeenOutput{path, normalized, outputs.script_name, line});
        return outputs.seen.size() - 1;
    }
    if (outputs.options->list_outputs) std::fprintf(console().out, "%s\n", path.c_str());
    outputs.seen.push_back(SeenOutput{path, normalized, outputs.script_name, line});
    return outputs.seen.size() - 1;
}

bool writes_nothing(const VelkcOptions& options) {
    return options.check || options.list_outputs;
}

// Opens the output for a run that keeps it; fills `pending` and returns the
// compiler's descriptor, or -1 with errno set.
int open_kept_output(const std::string& path, PendingOutput& pending) {
    pending.target = resolve_target(path.c_str());
    struct stat st {};
    const bool exists = stat(pending.target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe is written where it stands; it cannot be replaced.
        pending.in_place = true;
        // There is no O_CREAT, since the target was just found to exist, and no staging, so what
        // the compiler writes takes effect even if the script fails later.
        return open(pending.target.c_str(), O_RDWR | O_CLOEXEC);
    }
    // An existing file that could not be written in place is not replaced either.
    if (exists && access(pending.target.c_str(), W_OK) != 0) return -1;
    const int fd = open_staged_file(pending.target.c_str(), pending);
    // The rename puts a new file in place of the old one, so the old permission bits are copied
    // first: a target with mode 0640 stays 0640 whatever the umask.
    if (fd >= 0 && exists) fchmod(fd, st.st_mode & 07777);
    return fd;
}

// The name is checked before anything is created, so a refused output leaves no file and no entry.
// On success the compiler gets a descriptor and a handle, the index of the new entry in pending.
OutputOpened velkc_open(void* context, const OutputRequest& request) {
    auto& outputs = *static_cast<VelkcOutputs*>(context);
    const VelkcOptions& options = *outputs.options;
    char path[kPathMax];
    if (!join_output_path(path, sizeof path, options.output_dir, request.name))
        return failed(ENAMETOOLONG);
    if (options.output_dir != nullptr && name_escapes_folder(request.name))
        return failed(kOutputEscapes);
    if (path_is_script_file(path, request.script)) return failed(kOutputIsScript);
    const int32_t line = request.script != nullptr ? request.script->line : 0;
    // The handle is an int16_t, so 32766 is the highest index given out.
    if (outputs.pending.size() >= INT16_MAX) return failed(EMFILE);

    PendingOutput pending{-1, false, false, false, false, 0, {}, {}};
    int fd = -1;
    if (writes_nothing(options)) {
        BinaryFile file;
        // The compiler still needs somewhere to write, so it gets a temporary file. pending.fd
        // stays -1, which makes commit_script_outputs pass over the entry.
        if (!create_temp_file(file)) return failed(errno);
        fd = file.fd;
    } else {
        fd = open_kept_output(path, pending);
        if (fd < 0) return failed(errno);
        // The entry keeps a descriptor of its own, because an unnamed file vanishes when its last
        // descriptor is closed and the commit still needs it.
        pending.fd = dup(fd);
        if (pending.fd < 0) {
            // Saved first, since close and unlink may overwrite errno.
            const int reason = errno;
            close(fd);
            if (pending.named) {
                const SignalsHeld held;
                unlink(pending.temp.c_str());
                unregister_named_temp(pending.temp);
            }
            return failed(reason);
        }
    }
    // Noted only after the open succeeded, so an output that could not be opened does not drop an
    // earlier one of the same path.
    pending.seen = note_output(outputs, path, line);
    outputs.pending.push_back(pending);
    return OutputOpened{fd, static_cast<int16_t>(outputs.pending.size() - 1), 0};
}

void print_stats(const VelkcOutputs& outputs, const PendingOutput& pending,
                 const OutputStats& stats) {
    const SeenOutput& seen = outputs.seen[pending.seen];
    char line[kPathMax + 256];
    format_output_stats(line, sizeof line, seen.path.c_str(), stats);
    std::fputs(line, console().out);
    if (data_area_nearly_full(stats)) {
        // The value is in tenths of a percent and is split for printing: 873 appears as 87.3%.
        const uint32_t permille = data_area_permille(stats);
        std::fprintf(console().err,
                     "%s:%d: warning: %s uses %u.%u%% of the %u data-area bytes a file can "
                     "address\n",
                     seen.script.c_str(), static_cast<int>(seen.line), seen.path.c_str(),
                     permille / 10u, permille % 10u, kAddressableDataBytes);
    }
}

void velkc_finished(void* context, int16_t handle, const OutputStats* stats) {
    auto& outputs = *static_cast<VelkcOutputs*>(context);
    if (handle < 0 || static_cast<size_t>(handle) >= outputs.pending.size()) return;
    PendingOutput& pending = outputs.pending[static_cast<size_t>(handle)];
    // Null statistics mean that the section did not finish the file; commit_script_outputs then
    // reports it instead of moving it into place.
    pending.complete = stats != nullptr;
    if (stats != nullptr && outputs.options->stats) print_stats(outputs, pending, *stats);
}

// Cleans up after success and failure alike. A committed temporary has named already cleared and
// is left alone, one still named is deleted, and an unnamed file that was never linked disappears
// with its descriptor. The cleanup signals must be held, because the table may change.
void release(PendingOutput& pending) {
    if (pending.fd >= 0) close(pending.fd);
    pending.fd = -1;
    if (pending.named) {
        unlink(pending.temp.c_str());
        unregister_named_temp(pending.temp);
        pending.named = false;
    }
}

// Gives the anonymous file a name beside its target, then moves it over the target.
int link_and_rename(const PendingOutput& pending) {
    // linkat cannot replace an existing file, so the data first gets a free name in the same
    // folder and rename then swaps it in as one step. That name is not in the handler's table, so
    // the cleanup signals must be held throughout.
    char folder[kPathMax];
    folder_of(folder, sizeof folder, pending.target.c_str());
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", pending.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char temp[kPathMax + 64];
        std::snprintf(temp, sizeof temp, "%s/.velkc-%ld-%d", folder, static_cast<long>(getpid()),
                      attempt);
        int linked = linkat(AT_FDCWD, proc, AT_FDCWD, temp, AT_SYMLINK_FOLLOW);
        // ENOENT can mean that /proc is not mounted, so the link is tried from the descriptor
        // itself.
        if (linked != 0 && errno == ENOENT)
            linked = linkat(pending.fd, "", AT_FDCWD, temp, AT_EMPTY_PATH);
        // The name is taken, so the next number is tried: process 1234 goes from .velkc-1234-0 up
        // to .velkc-1234-99 before giving up with EEXIST.
        if (linked != 0 && errno == EEXIST) continue;
        if (linked != 0) return errno;
        if (rename(temp, pending.target.c_str()) == 0) return 0;
        const int reason = errno;
        unlink(temp);
        return reason;
    }
    return EEXIST;
}

// Returns 0 or the errno of the failed step. After a failed rename named stays set, so that
// release still deletes the temporary file.
int commit(PendingOutput& pending) {
    if (pending.in_place) return 0;
    if (pending.named) {
        if (rename(pending.temp.c_str(), pending.target.c_str()) != 0) return errno;
        unregister_named_temp(pending.temp);
        pending.named = false;
        return 0;
    }
    return link_and_rename(pending);
}

void report_unwritten(const VelkcOutputs& outputs, const PendingOutput& pending, int reason) {
    const char* path = outputs.seen[pending.seen].path.c_str();
    if (outputs.options->diagnostics == DiagnosticForm::CLASSIC) {
        std::fprintf(console().err, "Can't write %s\n", path);
        return;
    }
    // Errno values are positive, so the -1 from commit_script_outputs selects the text for an
    // unfinished section.
    std::fprintf(console().err, "velkc: error: can't write %s: %s\n", path,
                 reason > 0 ? std::strerror(reason) : "the section did not finish it");
}

} // namespace

OutputTarget velkc_output_target(VelkcOutputs& outputs) {
    return OutputTarget{&outputs, velkc_open, velkc_finished};
}

void begin_script_outputs(VelkcOutputs& outputs, const char* script_name) {
    outputs.script_name = script_name;
    // Clearing closes no descriptor and deletes no file, so the previous script's outputs must
    // have been committed or dropped by now.
    outputs.pending.clear();
}

// A failed output is reported and the loop goes on, so the others still reach their targets and
// nothing already moved is taken back. Dropped duplicates are released without a report and do not
// make the result false.
bool commit_script_outputs(VelkcOutputs& outputs) {
    const SignalsHeld held; // all of the script's outputs, or (after SIGKILL) whole files
    bool all = true;
    for (PendingOutput& pending : outputs.pending) {
        if (pending.fd < 0 && !pending.in_place) continue; // nothing was staged
        if (!pending.dropped) {
            const int reason = pending.complete ? commit(pending) : -1;
            if (reason != 0) {
                report_unwritten(outputs, pending, reason);
                all = false;
            }
        }
        release(pending);
    }
    outputs.pending.clear();
    return all;
}

// Staged files vanish and their targets keep their old content; what went to a device or pipe has
// already been written.
void drop_script_outputs(VelkcOutputs& outputs) {
    const SignalsHeld held;
    for (PendingOutput& pending : outputs.pending)
        release(pending);
    outputs.pending.clear();
}

// Call this before outputs are opened, or an early signal would leave named temporary files
// behind.
void install_cleanup_handlers() {
    for (const int sig : kCleanupSignals) {
        struct sigaction before {};
        sigaction(sig, nullptr, &before);
        if (before.sa_handler == SIG_IGN) continue; // left ignored, as the caller wanted
        struct sigaction action {};
        action.sa_handler = remove_named_temps;
        sigemptyset(&action.sa_mask);
        // The default action is back as soon as the handler is entered, so a second signal of the
        // same kind ends the process.
        action.sa_flags = SA_RESETHAND;
        sigaction(sig, &action, nullptr);
    }
}
