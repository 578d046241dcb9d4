#pragma once
#include <cstddef>
#include <cstdint>

#include "compiler/output_target.h"
#include "script/report.h"
#include "velkc/options.h"
#include "velkc/output_paths.h"

// velkc's output files. In a normal run each output is written to an
// anonymous file in its target's folder and linked over the target only when
// the whole script has compiled without an error, so a failed or interrupted
// run leaves every earlier output as it was. --check and --list-outputs write
// into anonymous files that are never kept.

// Outputs of one script held until its commit (each holds a descriptor), and
// outputs of a run remembered for duplicates and listings. Past these the
// script's further outputs cannot be opened (under --check and --list-outputs,
// which keep nothing, they can), and names are no longer compared.
inline constexpr int kPendingMax = 256;
inline constexpr int kSeenMax = 8192;
inline constexpr size_t kSeenTextMax = size_t{1} << 20;

// An output named somewhere in the run: its normalized path in `seen_text`.
struct SeenOutput {
    uint32_t text;      // offset of the path in VelkcOutputs::seen_text
    const char* script; // the script that named it, as printed in reports
    int32_t line;
};

// An output of the script being compiled, until it is kept or dropped.
struct PendingOutput {
    int fd;        // the staged file, held open until the commit; -1 when none
    bool complete; // the section wrote it to its end
    bool in_place; // a device or pipe: written where it stands, nothing to rename
    bool named;    // a named temporary file (no anonymous files in that folder)
    bool dropped;  // replaced by a later output of the same path
    int32_t seen;  // its entry in VelkcOutputs::seen, -1 when not noted
    int32_t line;
    ReportPlace place; // the name in the script
    // In VelkcOutputs::pending_text, so that an output touches only the
    // bytes its names take.
    const char* path;   // as printed: the output folder, then the script's name
    const char* target; // where it goes: `path`, or where a link there leads
    const char* temp;   // the named temporary file, or nullptr
};

struct VelkcOutputs {
    const VelkcOptions* options;
    bool color;              // colour the program's own reports
    const char* script_name; // the script being compiled, as printed in reports
    const SourceFile* script;
    int32_t pending_count;
    int32_t seen_count;
    uint32_t seen_used;
    uint32_t pending_used;
    PendingOutput pending[kPendingMax];
    char pending_text[kPendingMax * 3 * kPathMax];
    SeenOutput seen[kSeenMax];
    char seen_text[kSeenTextMax];
};

// Starts the run's record; `outputs` lives until the run ends.
void start_outputs(VelkcOutputs& outputs, const VelkcOptions& options, bool color = false);
OutputTarget velkc_output_target(VelkcOutputs& outputs);

void begin_script_outputs(VelkcOutputs& outputs, const char* script_name);
// Renames the script's staged outputs over their targets; false after
// reporting one that could not be written.
bool commit_script_outputs(VelkcOutputs& outputs);
// Drops the script's staged outputs: the targets stay as they were.
void drop_script_outputs(VelkcOutputs& outputs);

// SIGINT, SIGTERM and SIGHUP remove the named temporary files before the
// process ends as the signal would end it.
void install_cleanup_handlers();
