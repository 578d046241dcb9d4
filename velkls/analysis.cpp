#include "velkls/analysis.h"

void analyze_text(const std::string&, Analysis& out) {
    out.diagnostics.clear();
    out.sections.clear();
}

std::vector<Fix> fixes_for(const std::string&, const Analysis&, const Diagnostic&) {
    return {};
}
