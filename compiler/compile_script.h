#pragma once
#include <cstdint>

#include "compiler/compile_listener.h"
#include "script/error_count.h"
#include "script/source_file.h"
#include "script/symbol.h"

// Process-wide: 0 at start, raised by each -l and never cleared. The message
// and menu sections only report their highest number while it is nonzero.
// Only compile_script(src) reads it; a driver that wants no process-wide
// state passes CompileOptions instead.
extern int16_t largest_mode;

// How one script is compiled. Reports go to the SourceFile's sink (script/report.h).
struct CompileOptions {
    bool largest_mode; // as -l: message and menu sections only report their highest number
    const CompileListener* listener; // null: none (compile_listener.h)
    // After a fault, report it once at its own place and read on from the
    // next place where an entry, a statement or a section can start, as
    // velkc's GNU form and velkls compile; off, the compile is velkrc's.
    bool recover = false;
    // While recovering: errors reported before one note ends the compile; 0: no limit.
    int32_t max_errors = 0;
};

// The limit of errors of a recovering compile unless told otherwise, as
// compilers stop: enough to mend at once, few enough to read.
inline constexpr int32_t kDefaultMaxErrors = 20;

// Compiles one whole script from its first character; returns the error total.
ErrorCount compile_script(SourceFile& src, const CompileOptions& options);
// The same with the process-wide largest_mode and no listener, as velkrc compiles.
ErrorCount compile_script(SourceFile& src);

// What a section compiler is handed: the compile's options, and the section's
// event, which it fills for the listener as it reads its head and its end.
struct SectionRun {
    const CompileOptions* options;
    SectionEvent event;
    char output[kSymbolTextMax + 1]; // event.output points here
    // Set by a recovering section for the frame: its head could not be read,
    // so the frame reads on at the section's closing line or the next section;
    // or it read the symbol after its end and left it in *frame_symbol.
    bool skip_body = false;
    SymbolType skip_from = SymbolType::NULL_; // with skip_body: the type of the symbol read last
    bool left_symbol = false;
    Symbol* frame_symbol = nullptr;
};

// For a recovering section: `end` stood where the section's closing keyword
// belongs, and `sym` holds what followed it instead. A `begin` or an `end`
// is left to the frame, which reads on with it; anything else was the fault.
void leave_closing_symbol(SectionRun& run, const Symbol& sym);

// Notes the section's output name, the symbol read last, for the listener.
void note_section_output(const SourceFile& src, SectionRun& run, const char* name);

// Section compilers, called right after their section keyword has been read.
// Each reads its body up to and including its closing `end` pair.
ErrorCount compile_message_section(SourceFile& src, SectionRun& run);
ErrorCount compile_menu_section(SourceFile& src, SectionRun& run);
ErrorCount compile_color_section(SourceFile& src, SectionRun& run);
// The same with the process-wide largest_mode and no listener.
ErrorCount compile_messages(SourceFile& src);
ErrorCount compile_menus(SourceFile& src);
ErrorCount compile_colors(SourceFile& src);
