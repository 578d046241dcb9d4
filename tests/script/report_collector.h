/*
 * Records each report a SourceFile sends to its sink, with its place and its texts already
 * formatted, so that tests can compare them after the scan. install hooks the collector in, and
 * emit gets it back through the state pointer.
 */
#pragma once
#include <string>
#include <vector>

#include "script/report.h"
#include "script/source_file.h"

// A sink that keeps what every report said, for tests to compare.
struct CollectedReport {
    ReportId id;
    ReportSeverity severity;
    bool known;
    SourcePoint begin;
    SourcePoint end;
    int32_t classic_line;
    bool reread;
    std::string classic; // the error stream's text, then the output stream's
    std::string clearer;
};

struct ReportCollector {
    std::vector<CollectedReport> reports;

    static void emit(void* state, const Report& report) {
        auto& self = *static_cast<ReportCollector*>(state);
        char text[kReportTextCapacity];
        std::string classic(text,
                            format_report(report, ReportForm::CLASSIC_ERR, text, sizeof text));
        // The buffer is used three times, so each text is copied into a string before the next
        // call overwrites it.
        classic +=
            std::string(text, format_report(report, ReportForm::CLASSIC_OUT, text, sizeof text));
        const std::string clearer(text,
                                  format_report(report, ReportForm::CLEARER, text, sizeof text));
        self.reports.push_back(CollectedReport{
            report.id, report.severity, report.place.known, report.place.begin, report.place.end,
            report.place.classic_line, report.reread, classic, clearer});
    }

    // The sink holds a bare pointer to this collector; reset src.sink before the collector goes
    // out of scope.
    void install(SourceFile& src) { src.sink = ReportSink{emit, this}; }
};
