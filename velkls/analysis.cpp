#include "velkls/analysis.h"

#include "velkls/compile_memory.h"

void analyze_text(const std::string& text, Analysis& out) {
    out.diagnostics.clear();
    out.sections.clear();
    CompileRun run;
    compile_in_memory(text, run);
}

std::vector<Fix> fixes_for(const std::string&, const Analysis&, const Diagnostic&) {
    return {};
}
