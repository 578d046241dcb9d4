#include "compiler/output_commit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "compiler/output_paths.h"
#include "platform/file_steps.h"

namespace {

// A name shorter than any folder allows is always at hand.
constexpr size_t kNameMax = 255;
// Tries of a fresh number when a name is taken (a killed run's leftovers).
constexpr int kNameTries = 100;

struct Step {
    char fresh[kPathMax]; // the new file's temporary name, "" when it has none of ours
    char kept[kPathMax];  // the old version's, "" when the target did not exist
    bool renamed;         // the new file now stands at the target
};

Step steps[kCommitMax];

// `folder`/.velkc-PID-N[-BASE].SUFFIX, the target's base name in it where it fits.
void temp_name(char* out, size_t size, const char* target, int32_t index, int attempt,
               const char* suffix) {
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
    if (!join_output_path(out, size, folder, name)) out[0] = '\0';
}

// Links `from` (relative to `dir`) to a fresh temporary name beside the
// target; 0 or the errno.
int link_fresh(int dir, const char* from, int flags, const char* target, int32_t index,
               const char* suffix, char* out) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        temp_name(out, kPathMax, target, index, attempt, suffix);
        if (out[0] == '\0') return ENAMETOOLONG;
        if (link_file(dir, from, out, flags) == 0) return 0;
        if (errno != EEXIST) break;
    }
    const int reason = errno;
    out[0] = '\0';
    return reason;
}

// Step 1: a name for a staged file that has none.
int name_staged(const CommitFile& file, int32_t index, Step& step) {
    if (file.fd < 0) return 0;
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", file.fd);
    const int reason =
        link_fresh(AT_FDCWD, proc, AT_SYMLINK_FOLLOW, file.target, index, "new", step.fresh);
    // Without /proc: a privileged process may link the descriptor itself.
    if (reason == ENOENT)
        return link_fresh(file.fd, "", AT_EMPTY_PATH, file.target, index, "new", step.fresh);
    return reason;
}

// Step 2: the old version of a target that exists, under a second name.
int keep_old(const CommitFile& file, int32_t index, Step& step) {
    struct stat st {};
    if (lstat(file.target, &st) != 0) return errno == ENOENT ? 0 : errno;
    return link_fresh(AT_FDCWD, file.target, 0, file.target, index, "old", step.kept);
}

const char* new_name(const CommitFile& file, const Step& step) {
    return step.fresh[0] != '\0' ? step.fresh : file.staged;
}

void remove_name(char* name) {
    if (name[0] != '\0') unlink(name);
    name[0] = '\0';
}

// Puts the targets renamed so far back as they were, latest first. A kept old
// version that cannot be put back stays under its name, for the user.
void roll_back(const CommitFile* files, int32_t count) {
    for (int32_t i = count - 1; i >= 0; --i) {
        Step& step = steps[i];
        if (!step.renamed) continue;
        if (step.kept[0] == '\0') {
            unlink(files[i].target);
        } else if (rename_file(step.kept, files[i].target) == 0) {
            step.kept[0] = '\0';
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
    }
}

bool fail(int32_t count, int32_t file, int reason, CommitFailure& failure) {
    clean_up(count);
    failure = CommitFailure{file, reason};
    return false;
}

} // namespace

bool commit_files(const CommitFile* files, int32_t count, CommitFailure& failure) {
    if (count > kCommitMax) count = kCommitMax;
    for (int32_t i = 0; i < count; ++i) {
        steps[i].fresh[0] = steps[i].kept[0] = '\0';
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
        if (rename_file(new_name(files[i], steps[i]), files[i].target) != 0) {
            const int reason = errno;
            roll_back(files, i);
            return fail(count, i, reason, failure);
        }
        steps[i].renamed = true;
        steps[i].fresh[0] = '\0'; // the name now is the target's
    }
    for (int32_t i = 0; i < count; ++i) {
        steps[i].renamed = false;
        remove_name(steps[i].kept);
    }
    return true;
}
