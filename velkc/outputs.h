#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/output_target.h"
#include "velkc/options.h"
#include "velkc/output_paths.h"

// velkc's output files. In a normal run each output is written to an
// anonymous file in its target's folder and linked over the target only when
// the whole script has compiled without an error, so a failed or interrupted
// run leaves every earlier output as it was. --check and --list-outputs write
// into anonymous files that are never kept.

// An output named somewhere in the run, for duplicates and listings.
struct SeenOutput {
    std::string path;       // as printed: the output folder, then the script's name
    std::string normalized; // for comparing spellings of one place
    std::string script;     // the script that named it, as printed in reports
    int32_t line;
};

// An output of the script being compiled, until it is kept or dropped.
struct PendingOutput {
    int fd;           // the staged file, held open until the commit; -1 when none
    bool complete;    // the section wrote it to its end
    bool in_place;    // a device or pipe: written where it stands, nothing to rename
    bool named;       // a named temporary file (no anonymous files in that folder)
    bool dropped;     // replaced by a later output of the same path
    size_t seen;      // its entry in VelkcOutputs::seen
    std::string temp; // the named temporary file's path
    std::string target;
};

struct VelkcOutputs {
    const VelkcOptions* options;
    const char* script_name; // the script being compiled, as printed in reports
    std::vector<SeenOutput> seen;
    std::vector<PendingOutput> pending;
};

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
