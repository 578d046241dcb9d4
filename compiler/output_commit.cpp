#include "compiler/output_commit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "compiler/output_paths.h"
#include "platform/file_steps.h"
#include "platform/platform.h"

namespace {

// A name shorter than any folder allows is always at hand.
constexpr size_t kNameMax = 255;
// Tries of a fresh number when a name is taken (a killed run's leftovers).
constexpr int kNameTries = 100;

struct Step {
    char* fresh;   // the new file's temporary name, nullptr when it has none of ours
    char* kept;    // the old version's, nullptr when the target did not exist
    int old_bytes; // a copied target's old bytes, in an anonymous file; -1 when none
    int folder;    // the target's folder, open where names in it need it; -1 when not
    bool renamed;  // the new file now stands at the target (or is copied over it)
};

Step steps[kCommitMax];
// The steps' names, one after another, so that a commit touches only the
// bytes its names take rather than two whole paths' room for each output.
char step_names[kCommitMax * 2 * kPathMax];
size_t step_names_used;

char* keep_name(const char* name) {
    const size_t size = std::strlen(name) + 1;
    char* kept = step_names + step_names_used;
    std::memcpy(kept, name, size);
    step_names_used += size;
    return kept;
}

// `folder`/.velkc-PID-N[-BASE].SUFFIX, the target's base name in it where it fits.
// Where the folder's path leaves no room for the name (a target whose path is
// nearly as long as a path may be), the folder is opened and the name reached
// through its descriptor, /proc/self/fd/D/.velkc-...
void temp_name(char* out, size_t size, const char* target, int32_t index, int attempt,
               const char* suffix, Step& step) {
    char folder[kPathMax];
    folder_of(folder, sizeof folder, target);
    const char* slash = std::strrchr(target, '/');
    const char* base = slash != nullptr ? slash + 1 : target;
    char number[48];
    if (attempt == 0)
        std::snprintf(number, sizeof number, "%ld-%d", static_cast<long>(getpid()), index + 1);
    else
        std::snprintf(number, sizeof number, "%ld-%d.%d", static_cast<long>(getpid()), index + 1,
                      attempt);
    char name[kNameMax + 1];
    const int length = std::snprintf(name, sizeof name, ".velkc-%s-%s.%s", number, base, suffix);
    if (length < 0 || static_cast<size_t>(length) >= sizeof name)
        std::snprintf(name, sizeof name, ".velkc-%s.%s", number, suffix);
    if (join_output_path(out, size, folder, name)) return;
    if (step.folder < 0) step.folder = open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int length_through =
        step.folder < 0 ? -1 : std::snprintf(out, size, "/proc/self/fd/%d/%s", step.folder, name);
    if (length_through < 0 || static_cast<size_t>(length_through) >= size) out[0] = '\0';
}

// Links `from` (relative to `dir`) to a fresh temporary name beside the
// target; 0 or the errno.
int link_fresh(int dir, const char* from, int flags, const char* target, int32_t index,
               const char* suffix, char*& out, Step& step) {
    char name[kPathMax];
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        temp_name(name, sizeof name, target, index, attempt, suffix, step);
        if (name[0] == '\0') return ENAMETOOLONG;
        if (link_file(dir, from, name, flags) == 0) {
            out = keep_name(name);
            return 0;
        }
        if (errno != EEXIST) break;
    }
    return errno;
}

// Copies every byte of `from` over `to` from its start, and cuts `to` there;
// 0 or the errno.
int copy_bytes(int from, int to) {
    char block[64 * 1024];
    off_t total = 0;
    if (lseek(from, 0, SEEK_SET) != 0) return errno;
    for (;;) {
        const ssize_t got = pread(from, block, sizeof block, total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                pwrite(to, block + done, static_cast<size_t>(got - done), total + done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno;
            done += put;
        }
        total += got;
    }
    if (ftruncate(to, total) != 0) return errno;
    return 0;
}

// Copies the bytes of `from` over the file at `target`; 0 or the errno.
int copy_over(int from, const char* target) {
    const int to = open(target, O_WRONLY | O_CLOEXEC);
    if (to < 0) return errno;
    int reason = copy_bytes(from, to);
    if (close(to) != 0 && reason == 0) reason = errno;
    return reason;
}

// Step 1: a name for a staged file that has none.
int name_staged(const CommitFile& file, int32_t index, Step& step) {
    if (file.fd < 0 || file.copy) return 0;
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", file.fd);
    const int reason =
        link_fresh(AT_FDCWD, proc, AT_SYMLINK_FOLLOW, file.target, index, "new", step.fresh, step);
    // Without /proc: a privileged process may link the descriptor itself.
    if (reason == ENOENT)
        return link_fresh(file.fd, "", AT_EMPTY_PATH, file.target, index, "new", step.fresh, step);
    return reason;
}

// Step 2: the old version of a target that exists, under a second name.
int keep_old(const CommitFile& file, int32_t index, Step& step) {
    if (file.copy) {
        const int from = open(file.target, O_RDONLY | O_CLOEXEC);
        if (from < 0) return errno;
        step.old_bytes = open_temp_file();
        const int reason = step.old_bytes < 0 ? errno : copy_bytes(from, step.old_bytes);
        close(from);
        return reason;
    }
    struct stat st {};
    if (lstat(file.target, &st) != 0) return errno == ENOENT ? 0 : errno;
    return link_fresh(AT_FDCWD, file.target, 0, file.target, index, "old", step.kept, step);
}

const char* new_name(const CommitFile& file, const Step& step) {
    return step.fresh != nullptr ? step.fresh : file.staged;
}

void remove_name(char*& name) {
    if (name != nullptr) unlink(name);
    name = nullptr;
}

// Puts the targets renamed so far back as they were, latest first. A kept old
// version that cannot be put back stays under its name, for the user.
void roll_back(const CommitFile* files, int32_t count) {
    for (int32_t i = count - 1; i >= 0; --i) {
        Step& step = steps[i];
        if (!step.renamed) continue;
        if (files[i].copy) {
            // One whose old bytes cannot be copied back stays as the copy left it.
            if (copy_over(step.old_bytes, files[i].target) != 0) continue;
        } else if (step.kept == nullptr) {
            unlink(files[i].target);
        } else if (rename_file(step.kept, files[i].target) == 0) {
            step.kept = nullptr;
        } else {
            continue;
        }
        step.renamed = false;
    }
}

// Removes every temporary name still standing; kept old versions only
// where their targets hold them (or the new version never replaced them).
void clean_up(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        remove_name(steps[i].fresh);
        if (!steps[i].renamed) remove_name(steps[i].kept);
        if (steps[i].old_bytes >= 0) close(steps[i].old_bytes);
        steps[i].old_bytes = -1;
        if (steps[i].folder >= 0) close(steps[i].folder);
        steps[i].folder = -1;
    }
}

// Step 3 for one file; 0 or the errno.
int put_in_place(const CommitFile& file, const Step& step) {
    if (file.copy) return copy_over(file.fd, file.target);
    return rename_file(new_name(file, step), file.target) == 0 ? 0 : errno;
}

bool fail(int32_t count, int32_t file, int reason, CommitFailure& failure) {
    clean_up(count);
    failure = CommitFailure{file, reason};
    return false;
}

} // namespace

bool commit_files(const CommitFile* files, int32_t count, CommitFailure& failure) {
    if (count > kCommitMax) count = kCommitMax;
    step_names_used = 0;
    for (int32_t i = 0; i < count; ++i) {
        steps[i].fresh = steps[i].kept = nullptr;
        steps[i].old_bytes = -1;
        steps[i].folder = -1;
        steps[i].renamed = false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (const int reason = name_staged(files[i], i, steps[i]); reason != 0)
            return fail(count, i, reason, failure);
    }
    for (int32_t i = 0; i < count; ++i) {
        if (const int reason = keep_old(files[i], i, steps[i]); reason != 0)
            return fail(count, i, reason, failure);
    }
    for (int32_t i = 0; i < count; ++i) {
        if (const int reason = put_in_place(files[i], steps[i]); reason != 0) {
            // A copy that failed halfway has written over its target too.
            steps[i].renamed = files[i].copy;
            roll_back(files, i + 1);
            return fail(count, i, reason, failure);
        }
        steps[i].renamed = true;
        steps[i].fresh = nullptr; // the name now is the target's
    }
    for (int32_t i = 0; i < count; ++i) {
        steps[i].renamed = false;
        remove_name(steps[i].kept);
    }
    clean_up(count);
    return true;
}
