#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "compiler/compile_listener.h"
#include "compiler/output_target.h"
#include "script/report.h"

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
    int64_t name_begin;     // where the name stands in the text
    int64_t name_end;       // one past its last byte
};

// One report, each fault once, as velkc --check --stats prints them; the
// note at a duplicate's first use follows its report as one of its own.
struct CompiledReport {
    int16_t id;       // a ReportId
    int16_t severity; // a ReportSeverity
    bool known;       // false for a report about no place
    int64_t begin;    // offset of the first byte it is about
    int64_t end;      // one past its last byte
    int32_t line, column;
    std::string text;  // the clearer text
    int expected;      // the symbol type an expectation wanted, else -1
    std::string found; // the text of the symbol found, where the report names one
    int found_type;    // its SymbolType, else -1
    int32_t number;    // the first number among its arguments, else -1
    std::string fix;   // what a "did you mean" proposes in place of the symbol, else ""
    bool related;      // the note at another report's second place ("first used here")
};

struct CompileRun {
    std::vector<CompiledOutput> outputs; // in the order they were opened
    std::vector<CompiledReport> reports; // in the order they were made
    int errors;                          // the script's error count
};

enum class CompileMode {
    Check,   // as velkc --check --stats
    Highest, // as velkc --highest: message and menu sections report their highest number
};

// Runs the compiler over `text`; what it prints goes nowhere. False when the
// in-memory file cannot be made (nothing was compiled). Only the Highest mode
// keeps the sections' results among the reports.
//
// `path` is where the document is stored, "" when it has no file: an output
// that names it, relative to its folder, is refused as velkc refuses one that
// names the script.
// `listener`, when given, is told of the script's parts as they compile.
bool compile_in_memory(const std::string& text, const std::string& path, CompileRun& run,
                       CompileMode mode = CompileMode::Check,
                       const CompileListener* listener = nullptr);
