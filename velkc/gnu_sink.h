#pragma once
#include <cstdint>

#include "script/report.h"
#include "script/source_file.h"

// velkc's reports. In the GNU form each is one line an editor can jump to,
//   app.rc:4:3: error: message number 1 is used twice; the section ends here
// then the source line and a caret under the column (a tilde under the rest
// of the symbol), as compilers print them; a report without a place is
//   velkc: error: cannot write the output file 'app.msg': No space left on device
// The classic form prints exactly what velkrc prints. Either way the sink
// counts the script's errors and warnings.

// Reports remembered per script, so that the second reading of a section
// does not repeat them: a table with room for kRememberedReports keys.
inline constexpr int kRememberedSlots = 8192;
inline constexpr int kRememberedReports = kRememberedSlots / 2;

struct VelkcSink {
    const SourceFile* src; // the script, for its source lines
    bool gnu;
    bool color;
    int32_t errors;
    int32_t warnings;
    int32_t remembered_count;
    bool remembered_clear;
    uint64_t remembered[kRememberedSlots]; // id and offset of each report made, + 1; 0 is free
    int64_t shown_line_offset;             // the source line held in shown_line, or -1
    int32_t shown_length;
    char shown_line[4096];
};

void start_sink(VelkcSink& sink, const SourceFile* src, bool gnu, bool color);
ReportSink velkc_report_sink(VelkcSink& sink);

// A problem of the program itself (a script that cannot be read, an output
// that cannot be written): "velkc: error: TEXT\n" on the error stream.
void print_velkc_error(bool color, const char* text);
