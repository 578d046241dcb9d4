#include "velkls/analysis.h"

#include <cctype>

#include "script/report.h"
#include "script/symbol.h"
#include "velkls/compile_memory.h"
#include "velkls/keywords.h"
#include "velkls/outline.h"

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

void analyze_text(const std::string& text, const std::string& path, Analysis& out,
                  AnalysisDepth depth, size_t focus) {
    out.diagnostics.clear();
    out.sections.clear();
    out.outputs.clear();
    out.symbols.clear();
    CompileRun run;
    OutlineBuilder builder{&out, {}, {}, focus};
    const CompileListener listener = outline_listener(builder);
    const bool parts = depth == AnalysisDepth::Parts;
    if (!compile_in_memory(text, path, run, CompileMode::Check, parts ? &listener : nullptr))
        return;
    take_reports(run, out);
    for (const CompiledOutput& o : run.outputs)
        out.outputs.push_back(OutputName{static_cast<size_t>(o.name_begin),
                                         static_cast<size_t>(o.name_end), o.stats_line});
}

namespace {

constexpr int kLettersOffMax = 2; // a misspelling one or two letters off the keyword

bool is_keyword_type(int type) {
    return type >= static_cast<int>(SymbolType::BEGIN) &&
           type <= static_cast<int>(SymbolType::WINCOL);
}

const char* keyword_of(int type) {
    for (const KeywordRow& row : keyword_table)
        if (static_cast<int>(row.type) == type) return row.keyword;
    return nullptr;
}

// The keyword a misspelled word stands for: one of `choices`, one or two
// letters off and nearer than every other choice.
std::vector<std::string> nearest_keywords(const std::string& word,
                                          std::initializer_list<const char*> choices) {
    std::vector<std::string> best;
    int best_distance = kLettersOffMax + 1;
    for (const char* k : choices) {
        const int d = edit_distance(word, k, kLettersOffMax);
        if (d == 0 || d > kLettersOffMax) continue;
        if (d < best_distance) best.clear(), best_distance = d;
        if (d == best_distance) best.emplace_back(k);
    }
    return best;
}

// The word a report without a symbol argument stands on, lower-cased as the
// scanner reads it; "" when its place holds anything but letters.
std::string word_of(const std::string& text, const Diagnostic& d) {
    if (d.end <= d.start || d.end > text.size()) return "";
    std::string word = text.substr(d.start, d.end - d.start);
    for (char& c : word) {
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) return "";
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return word;
}

void keyword_fixes(const std::string& text, const Diagnostic& d, std::vector<Fix>& out) {
    const bool found_word = d.found_type == static_cast<int>(SymbolType::UKSTRING);
    std::string word = d.found;
    std::vector<std::string> keywords;
    if (d.code == "EXPECTED_SYMBOL" && found_word && is_keyword_type(d.expected)) {
        if (const char* k = keyword_of(d.expected)) keywords = nearest_keywords(word, {k});
    } else if (d.code == "UNKNOWN_SECTION" && found_word) {
        keywords = nearest_keywords(word, {"message", "menu", "color"});
    } else if (d.code == "END_EXPECTED" && found_word) {
        keywords = nearest_keywords(word, {"menuitem", "end"});
    } else if (d.code == "COLOR_COUNT_ERROR") {
        // It stands on the word that broke the count: a type or a statement's keyword.
        word = word_of(text, d);
        if (!word.empty())
            keywords =
                nearest_keywords(word, {"rgb", "palettergb", "wincol", "color", "velkcol", "end"});
    }
    for (const std::string& k : keywords)
        out.push_back(Fix{d.start, d.end, k, "Change '" + word + "' to '" + k + "'"});
}

// The highest number of the section a duplicate stands in, as largest mode
// reports it at the section's end; -1 when it cannot be known.
int32_t section_highest(const std::string& text, const std::string& path, const Diagnostic& d) {
    CompileRun run;
    if (!compile_in_memory(text, path, run, CompileMode::Highest)) return -1;
    const ReportId wanted =
        d.code == "MENU_DUPLICATED" ? ReportId::HIGHEST_MENU : ReportId::HIGHEST_MESSAGE;
    for (const CompiledReport& r : run.reports) {
        if (r.id != static_cast<int16_t>(wanted) || r.begin < static_cast<int64_t>(d.start))
            continue;
        return r.number;
    }
    return -1;
}

void duplicate_fixes(const std::string& text, const std::string& path, const Diagnostic& d,
                     std::vector<Fix>& out) {
    const int32_t highest = section_highest(text, path, d);
    // 32766 is the highest number a file can index.
    if (highest < 0 || highest >= 32766) return;
    const std::string next = std::to_string(highest + 1);
    out.push_back(Fix{d.start, d.end, next, "Use the next free number, " + next});
}

// A string that runs into its line end is closed there, before a CR LF.
void string_fixes(const std::string& text, const Diagnostic& d, std::vector<Fix>& out) {
    size_t at = text.find('\n', d.start);
    if (at == std::string::npos) return;
    if (at > d.start && text[at - 1] == '\r') --at;
    out.push_back(Fix{at, at, "\"", "Close the string at the end of its line"});
}

std::string applied(const std::string& text, const Fix& fix) {
    std::string result = text.substr(0, fix.start);
    result += fix.text;
    result.append(text, fix.end, std::string::npos);
    return result;
}

// The fixed script must no longer make that report where it stood.
bool removes_report(const std::string& text, const std::string& path, const Fix& fix,
                    const Diagnostic& d) {
    CompileRun run;
    if (!compile_in_memory(applied(text, fix), path, run)) return false;
    for (const CompiledReport& r : run.reports)
        if (r.id == d.id && r.begin == static_cast<int64_t>(d.start)) return false;
    return true;
}

} // namespace

std::vector<Fix> fixes_for(const std::string& text, const std::string& path, const Diagnostic& d) {
    std::vector<Fix> candidates;
    if (d.code == "EXPECTED_SYMBOL" || d.code == "UNKNOWN_SECTION" || d.code == "END_EXPECTED" ||
        d.code == "COLOR_COUNT_ERROR")
        keyword_fixes(text, d, candidates);
    else if (d.code == "MESSAGE_DUPLICATED" || d.code == "MENU_DUPLICATED")
        duplicate_fixes(text, path, d, candidates);
    else if (d.code == "STRING_NEWLINE")
        string_fixes(text, d, candidates);
    std::vector<Fix> fixes;
    for (const Fix& fix : candidates)
        if (removes_report(text, path, fix, d)) fixes.push_back(fix);
    return fixes;
}

std::string uri_path(const std::string& uri) {
    const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0) return "";
    size_t at = scheme.size();
    // An authority other than none or localhost names another machine.
    const size_t slash = uri.find('/', at);
    if (slash == std::string::npos) return "";
    const std::string host = uri.substr(at, slash - at);
    if (!host.empty() && host != "localhost") return "";
    std::string path;
    for (at = slash; at < uri.size(); ++at) {
        const char c = uri[at];
        if (c == '%' && at + 2 < uri.size() &&
            std::isxdigit(static_cast<unsigned char>(uri[at + 1])) &&
            std::isxdigit(static_cast<unsigned char>(uri[at + 2]))) {
            path.push_back(static_cast<char>(std::stoi(uri.substr(at + 1, 2), nullptr, 16)));
            at += 2;
        } else {
            path.push_back(c);
        }
    }
    // A NUL cannot stand in a path.
    if (path.find('\0') != std::string::npos) return "";
    return path;
}
