#pragma once
#include <cstddef>
#include <cstdint>

#include "compiler/output_commit.h"
#include "compiler/output_paths.h"
#include "compiler/output_target.h"
#include "script/report.h"

// Staged outputs, for velkc and velkls. An output that velkrc could not open
// is refused at its name, as velkrc refuses it. In a run that keeps its
// outputs each is written to an anonymous file in its target's folder, and
// all of a script's outputs are put in place together (output_commit.h) only
// when the whole script has compiled without an error, so a failed or
// interrupted run leaves every earlier output as it was. A run that keeps
// nothing writes into anonymous files that are never kept.

// Outputs of one script held until its commit (each holds a descriptor), and
// outputs of a run remembered for duplicates and listings. Past these the
// script's further outputs cannot be opened (in a run that keeps nothing
// they can), and names are no longer compared.
inline constexpr int kPendingMax = kCommitMax;
inline constexpr int kSeenMax = 8192;
inline constexpr size_t kSeenTextMax = size_t{1} << 20;

struct OutputOptions {
    const char* output_dir; // nullptr: the names as the script gives them, unchecked for escapes
    bool keep;              // false: nothing is written (a check or a listing)
    bool list;              // each output's path goes to the output stream the first time
    bool stats;             // each finished output's figures go to the output stream
    // Outputs that velkrc could not open are refused. Off for a caller that
    // checks the names itself, in a folder of its own (velkls).
    bool check_at_open;
    // A folder that does not exist yet is no fault: a listing serves a build,
    // which makes the folders before it compiles.
    bool folders_may_be_missing;
};

// An output named somewhere in the run: its normalized path in `seen_text`.
struct SeenOutput {
    uint32_t text;      // offset of the path in StagedOutputs::seen_text
    const char* script; // the script that named it, as printed in reports
    int32_t line;
};

// An output of the script being compiled, until it is kept or dropped.
struct PendingOutput {
    int fd;        // the staged file, held open until the commit; -1 when none
    bool complete; // the section wrote it to its end
    bool in_place; // a device or pipe: written where it stands, nothing to rename
    bool named;    // a named temporary file (no anonymous files in that folder)
    bool copy;     // its folder takes no new name: staged elsewhere, copied over the target
    bool dropped;  // replaced by a later output of the same path
    int32_t seen;  // its entry in StagedOutputs::seen, -1 when not noted
    int32_t line;
    ReportPlace place; // the name in the script
    // In StagedOutputs::pending_text, so that an output touches only the
    // bytes its names take.
    const char* path;   // as printed: the output folder, then the script's name
    const char* target; // where it goes: `path`, or where a link there leads
    const char* temp;   // the named temporary file, or nullptr
};

// Why a script's outputs were not put in place: the output and an errno
// value, or -1 when its section did not finish it.
struct UnwrittenOutput {
    const char* path;
    int reason;
};

struct StagedOutputs {
    OutputOptions options;
    const char* script_name; // the script being compiled, as printed in reports
    const SourceFile* script;
    int32_t pending_count;
    int32_t seen_count;
    uint32_t seen_used;
    uint32_t pending_used;
    UnwrittenOutput unwritten; // after a commit that failed
    PendingOutput pending[kPendingMax];
    char pending_text[kPendingMax * 3 * kPathMax];
    SeenOutput seen[kSeenMax];
    char seen_text[kSeenTextMax];
    CommitFile commit[kPendingMax];
};

// Starts the run's record; `outputs` lives until the run ends.
void start_outputs(StagedOutputs& outputs, const OutputOptions& options);
OutputTarget staged_output_target(StagedOutputs& outputs);

void begin_script_outputs(StagedOutputs& outputs, const char* script_name);
// Puts all of the script's staged outputs in place of their targets, or none
// of them; false, with `unwritten` set, when none was.
bool commit_script_outputs(StagedOutputs& outputs);
// Drops the script's staged outputs: the targets stay as they were.
void drop_script_outputs(StagedOutputs& outputs);

// SIGINT, SIGTERM and SIGHUP remove the named temporary files before the
// process ends as the signal would end it.
void install_cleanup_handlers();
