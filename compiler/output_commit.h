#pragma once
#include <cstdint>

// Puts a script's finished outputs in place of their targets all together, or
// leaves every target as it was:
//   1. each staged file gets a temporary name in its target's folder;
//   2. each target that exists keeps its old version under a temporary name
//      too (a second link to the same file);
//   3. the new files are renamed over their targets, one after another;
//   4. the kept old versions are removed.
// A failure in step 1 or 2 removes the names made so far; one in step 3 first
// puts back every target renamed before it (removing one that did not exist).
// A target whose folder takes no new name (a folder that cannot be written,
// or a sticky one and the target another user's) is written where it stands
// instead: in step 2 its old bytes are copied to an anonymous file, in step 3
// the new bytes are copied over it, and a rollback copies the old bytes back.
// The temporary names are `.velkc-PID-N-NAME.new` and `.velkc-PID-N-NAME.old`
// beside the target NAME (`.velkc-PID-N.new` and `.old` where that would be
// too long), N counting the files from 1: what a SIGKILL between two renames
// leaves, so that a user can put the old versions back by hand. A SIGKILL
// while a target is copied over leaves it partly written, its old bytes gone.

inline constexpr int kCommitMax = 256;

struct CommitFile {
    int fd;             // the staged file, while no name leads to it; -1 once it has one
    const char* staged; // the staged file's name when it has one, else nullptr
    const char* target; // the path it goes to
    bool copy;          // copied over the target where it stands; `fd` is the staged file
};

// Which file could not be put in place, and why (an errno value).
struct CommitFailure {
    int32_t file;
    int reason;
};

// Commits `count` files (at most kCommitMax); false with `failure` set when
// every target was left as it was. Call it with the cleanup signals held.
bool commit_files(const CommitFile* files, int32_t count, CommitFailure& failure);
