#include "velkls/analysis.h"

#include "script/report.h"
#include "velkls/compile_memory.h"

namespace {

int protocol_severity(int16_t severity) {
    switch (static_cast<ReportSeverity>(severity)) {
    case ReportSeverity::ERROR: return 1;
    case ReportSeverity::WARNING: return 2;
    default: return 3;
    }
}

void take_reports(const CompileRun& run, Analysis& out) {
    for (const CompiledReport& r : run.reports) {
        out.diagnostics.push_back(
            Diagnostic{static_cast<size_t>(r.begin), static_cast<size_t>(r.end), r.line, r.column,
                       protocol_severity(r.severity), report_row(static_cast<ReportId>(r.id)).name,
                       r.text, r.id, r.expected, r.found, r.found_type});
    }
}

} // namespace

void analyze_text(const std::string& text, Analysis& out) {
    out.diagnostics.clear();
    out.sections.clear();
    out.outputs.clear();
    CompileRun run;
    if (!compile_in_memory(text, run)) return;
    take_reports(run, out);
    for (const CompiledOutput& o : run.outputs)
        out.outputs.push_back(OutputName{static_cast<size_t>(o.name_begin),
                                         static_cast<size_t>(o.name_end), o.stats_line});
}

std::vector<Fix> fixes_for(const std::string&, const Analysis&, const Diagnostic&) {
    return {};
}
