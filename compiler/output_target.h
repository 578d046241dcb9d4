#pragma once
#include <cstdint>

#include "compiler/binary_file.h"
#include "script/source_file.h"

// Where a compile's output files go. The section compilers never create a
// file themselves: they ask the target that the driver chose, which may
// create the file in place (velkrc), stage it until the whole script has
// compiled (velkc), or hand out a file that is never kept (checks, listings).

// Why an output could not be opened: an errno value, or one of these.
inline constexpr int kOutputIsScript = -1; // the same file as the script being read
inline constexpr int kOutputEscapes = -2;  // outside the folder the outputs must stay in
inline constexpr int kOutputsFull = -3;    // more outputs than a script may hold until its end

struct OutputRequest {
    const char* name;         // as the script names it
    const SourceFile* script; // the script being compiled, or nullptr
};

struct OutputOpened {
    int fd;         // open for reading and writing, empty; -1 when it could not be opened
    int16_t handle; // the target's own note for this file, handed back by `finished`
    int reason;     // why, when fd is -1
};

// What a finished file holds, for reports on how full it is.
struct OutputStats {
    int16_t kind;    // 1 message file, 2 menu file, 3 color file
    int32_t records; // entries stored (message, menu) or color and velkcol records
    int16_t colors;  // color files: records of each statement kind
    int16_t velkcols;
    int16_t highest;     // highest entry number; -1 for a color file
    uint32_t data_bytes; // bytes of records, behind the header and the index
};

struct OutputTarget {
    void* context;
    OutputOpened (*open)(void* context, const OutputRequest& request);
    // Called once the compiler has closed the file: `stats` when the file was
    // written to its end, nullptr when the section abandoned it.
    void (*finished)(void* context, int16_t handle, const OutputStats* stats);
};

// The target every compile uses; classic_output_target() until a driver sets another.
OutputTarget& output_target();
// Creates or empties the file under its name where it stands ("w+b").
OutputTarget classic_output_target();
// An anonymous file that is gone once closed: the compile runs, nothing is kept.
OutputTarget discard_output_target();

// The script whose outputs are being opened; compile_script sets it.
void set_output_script(const SourceFile* script);

// Opens `file` through the chosen target; false with `reason` set when it
// cannot be opened. `handle` goes back to finish_output_file.
bool open_output_file(BinaryFile& file, const char* name, int16_t& handle, int& reason);
// After the file has been closed; `stats` as for OutputTarget::finished.
void finish_output_file(int16_t handle, const OutputStats* stats);

// Words for the reason an output could not be opened: strerror's, or ours.
const char* output_failure_text(int reason);

// The one test of whether an output would overwrite the script: same device
// and inode, whatever path or link leads there. False when there is no script.
bool is_script_file(int fd, const SourceFile* script);
bool path_is_script_file(const char* path, const SourceFile* script);
