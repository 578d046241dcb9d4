#pragma once
#include <cstdint>

#include "compiler/binary_file.h"
#include "compiler/compile_script.h"
#include "script/error_count.h"
#include "script/source_file.h"
#include "script/symbol.h"

enum class ColorCount : int16_t {
    COUNTED,  // both counts 0 or more, the source rewound to where the pass began
    FAILED,   // both counts -1, the source left where the pass stopped
    TOO_MANY, // reported; both counts -1, the source right after `end` `color`
};

// The counting pass over a color section's statements, up to `end` `color`.
ColorCount count_colors(SourceFile& src, int16_t& colors, int16_t& velkcols);

// What the writing pass holds: the color file and where its next records go.
struct ColorSection {
    const SourceFile* src; // the script being compiled, whose sink gets the reports
    SectionRun* run;       // the compile's options and the section's event
    BinaryFile file;
    char name[kSymbolTextMax + 1]; // the file's name, for reports
    int16_t colors;                // header counts from the counting pass
    int16_t velkcols;
    int32_t next_color; // index of the next ColorRecord
    int32_t next_velkcol;
    int16_t output_handle; // the output target's note for `file`
    // Recovering (CompileOptions::recover): a fault is reported and the pass
    // reads on at the next statement. After a fault the counts are not known,
    // so the file is closed as not complete: `abandon`.
    bool recover = false;
    bool abandon = false;
    bool too_many_told = false;
    int32_t errors_before = 0; // errors reported before the section, to see whether it made any
    bool cut_short = false;    // a statement met the next one's keyword in a number's place
};

// The writing pass: reads the statements again, writes each record at its
// final offset and closes the file at `end` `color` or at the first failure.
ErrorCount write_color_statements(SourceFile& src, ColorSection& section);
// Closes the color file; 1 after reporting that something could not be written.
// `complete`: every record the header announces has been written.
ErrorCount close_color_file(ColorSection& section, bool complete);
