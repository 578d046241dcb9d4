#pragma once
#include <cstdint>

#include "script/report.h"
#include "script/source_file.h"
#include "velkc/options.h"
#include "velkc/sarif_log.h"

// velkc's reports. In the GNU form each is one line an editor can jump to,
//   app.rc:4:3: error: message number 1 is used twice; the section ends here
// then the source line and a caret under the column (a tilde under the rest
// of the symbol), as compilers print them; a report without a place is
//   velkc: error: cannot write the output file 'app.msg': No space left on device
// A report about a second place (a duplicate's first use) is followed by a
// note there. The classic form prints exactly what velkrc prints; the SARIF
// form prints nothing, and the run's log (sarif_log.h), when there is one,
// gets each report once whatever the form. Either way the sink counts the
// script's errors and warnings. velkc's own forms come from a compile that
// recovers after a fault (CompileOptions::recover), which makes each report
// once.

// Reports remembered per script, so that the second reading of a section in
// the classic form's compile does not repeat them in the log: a table with
// room for kRememberedReports keys.
inline constexpr int kRememberedSlots = 8192;
inline constexpr int kRememberedReports = kRememberedSlots / 2;

struct VelkcSink {
    const SourceFile* src; // the script, for its source lines
    bool gnu;              // velkc's own forms: each fault once (else velkrc's bytes)
    bool lines;            // the GNU lines on the error stream
    bool color;
    SarifLog* sarif; // the run's log, or nullptr
    int32_t errors;
    int32_t warnings;
    int32_t remembered_count;
    bool remembered_clear;
    uint64_t remembered[kRememberedSlots]; // id and offset of each report made, + 1; 0 is free
    int64_t shown_line_offset;             // the source line held in shown_line, or -1
    int32_t shown_length;
    char shown_line[4096];
};

void start_sink(VelkcSink& sink, const SourceFile* src, DiagnosticForm form, bool color,
                SarifLog* sarif = nullptr);
ReportSink velkc_report_sink(VelkcSink& sink);

// Where velkc's own reports below go besides the error stream: the run's log
// (nullptr for none), and the form that says which get a line.
void route_velkc_errors(SarifLog* log, DiagnosticForm form);

// A problem of the program itself (an output folder that cannot be used):
// "velkc: error: TEXT\n" on the error stream in any form but the SARIF one,
// and a failure of the run in its log.
void print_velkc_error(bool color, const char* text);
// The same about the script being compiled (one that cannot be read); the
// line only in the GNU form, which has no words of velkrc's for it.
void print_velkc_script_error(bool color, const char* text);
// A report of the table about no place in a script (an output that cannot
// be written): the line in the GNU form, a result without a place in the log.
void print_velkc_report(bool color, ReportId id, const char* text);
