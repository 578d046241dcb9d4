#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "compiler/output_target.h"

// Compiles a document's text as velkc --check --stats does, in memory: the
// text is fed to the reader through an anonymous in-memory file, and every
// output goes to an anonymous file that is never kept, so no file a script
// names is opened or created.

struct CompiledOutput {
    std::string name; // as the script names it
    int32_t line;     // where its name was read
    bool finished;    // written to its end; `stats` holds its figures
    OutputStats stats;
    std::string stats_line; // the --stats line, without its newline
};

struct CompileRun {
    std::vector<CompiledOutput> outputs; // in the order they were opened
    int errors;                          // the script's error count
};

// Runs the compiler over `text`; what it prints goes nowhere. False when the
// in-memory file cannot be made (nothing was compiled).
bool compile_in_memory(const std::string& text, CompileRun& run);
