#include "velkls/analysis.h"

#include <cctype>
#include <cstring>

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
        if (r.related) {
            if (out.diagnostics.empty()) continue;
            Diagnostic& d = out.diagnostics.back();
            d.has_related = true;
            d.related_start = static_cast<size_t>(r.begin);
            d.related_end = static_cast<size_t>(r.end);
            d.related_message = r.text;
            continue;
        }
        out.diagnostics.push_back(
            Diagnostic{static_cast<size_t>(r.begin), static_cast<size_t>(r.end), r.line, r.column,
                       protocol_severity(r.severity), report_row(static_cast<ReportId>(r.id)).name,
                       r.text, r.id, r.expected, r.found, r.found_type, r.fix, false, 0, 0, ""});
    }
}

} // namespace

void analyze_text(const std::string& text, const std::string& path, Analysis& out,
                  AnalysisDepth depth, size_t focus) {
    out.diagnostics.clear();
    out.sections.clear();
    out.outputs.clear();
    out.symbols.clear();
    out.texts.clear();
    // Untouched capacity costs no memory; it spares the copies of growing.
    if (depth == AnalysisDepth::Parts && focus == kWholeOutline) out.texts.reserve(text.size());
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

// Keyword fixes whose word is the one the compiler wanted where it stands:
// they need no check. `checked` is set for those that do.
void keyword_fixes(const std::string& text, const Diagnostic& d, std::vector<Fix>& out,
                   bool& checked) {
    const bool found_word = d.found_type == static_cast<int>(SymbolType::UKSTRING);
    std::string word = d.found;
    std::vector<std::string> keywords;
    checked = false;
    if (d.code == "EXPECTED_SYMBOL" && found_word && is_keyword_type(d.expected)) {
        if (const char* k = keyword_of(d.expected)) keywords = nearest_keywords(word, {k});
    } else if (d.code == "UNKNOWN_SECTION" && found_word) {
        keywords = nearest_keywords(word, {"message", "menu", "color"});
    } else if (d.code == "END_EXPECTED" && found_word) {
        keywords = nearest_keywords(word, {"menuitem", "end"});
    } else if (d.code == "COLOR_COUNT_ERROR") {
        // It stands on the word that broke the count: a type or a statement's
        // keyword, and which of them the count wanted is not told.
        checked = true;
        word = word_of(text, d);
        if (!word.empty())
            keywords =
                nearest_keywords(word, {"rgb", "palettergb", "wincol", "color", "velkcol", "end"});
    }
    for (const std::string& k : keywords)
        out.push_back(Fix{d.start, d.end, k, "Change '" + word + "' to '" + k + "'"});
}

// The highest number of the section a duplicate stands in, as largest mode
// reports it at the section's end; -1 when it cannot be known. One compile
// serves every duplicate of a request.
int32_t section_highest(const std::string& text, const std::string& path, const Diagnostic& d,
                        FixChecks& checks) {
    if (!checks.highest_known) {
        checks.highest_known = true;
        CompileRun run;
        checks.highest_found = compile_in_memory(text, path, run, CompileMode::Highest);
        for (const CompiledReport& r : run.reports) {
            const bool menu = r.id == static_cast<int16_t>(ReportId::HIGHEST_MENU);
            if (menu || r.id == static_cast<int16_t>(ReportId::HIGHEST_MESSAGE))
                checks.highest.push_back(SectionHighest{r.begin, menu, r.number});
        }
    }
    if (!checks.highest_found) return -1;
    const bool menu = d.code == "MENU_DUPLICATED";
    for (const SectionHighest& h : checks.highest)
        if (h.menu == menu && h.at >= static_cast<int64_t>(d.start)) return h.number;
    return -1;
}

void duplicate_fixes(const std::string& text, const std::string& path, const Diagnostic& d,
                     FixChecks& checks, std::vector<Fix>& out) {
    const int32_t highest = section_highest(text, path, d, checks);
    // 32766 is the highest number a file can index.
    if (highest < 0 || highest >= 32766) return;
    const std::string next = std::to_string(highest + 1);
    out.push_back(Fix{d.start, d.end, next, "Use the next free number, " + next});
}

bool is_octal(char c) {
    return c >= '0' && c <= '7';
}

bool is_hex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

constexpr size_t kStringStoredMax = 511; // a string keeps no more

// Would a quote put at `end` close the string whose opening quote stands at
// `open`? The bytes between are read as the reader and the scanner read
// them: comments vanish, escapes take what they take, and a full text takes
// nothing but the quote. False for all that would take the quote in or
// drop it: an escape's backslash or \x right before it, a backslash that
// throws the rest of the line away, a comment that runs on past it, a
// Ctrl-Z that ends the input.
bool quote_closes(const std::string& text, size_t open, size_t end) {
    if (open >= end || text[open] != '"') return false;
    // The characters as the reader hands them out, comments gone.
    std::string chars;
    for (size_t i = open + 1; i < end; ++i) {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t close = text.find("*/", i + 2);
            if (close == std::string::npos || close + 2 > end) return false;
            i = close + 1;
            continue;
        }
        if (text[i] == '\x1a') return false;
        chars.push_back(text[i]);
    }
    size_t stored = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char c = chars[i];
        if (stored >= kStringStoredMax) continue; // full: only a quote means anything
        if (c == '"' || c == '\n') return false;  // the string would have ended before
        if (c != '\\') {
            ++stored;
            continue;
        }
        if (i + 1 >= chars.size()) return false; // the backslash takes the quote
        const char esc = chars[++i];
        if (esc == 'x') {
            if (i + 1 >= chars.size()) return false; // \x drops the quote
            if (!is_hex(chars[i + 1])) {
                ++i; // h is dropped, nothing stored
                continue;
            }
            ++i;
            if (i + 1 < chars.size() && is_hex(chars[i + 1])) ++i;
            ++stored;
        } else if (is_octal(esc)) {
            for (int k = 0; k < 2 && i + 1 < chars.size() && is_octal(chars[i + 1]); ++k)
                ++i;
            ++stored;
        } else if (std::strchr("\"'\\abfnrtv", esc) != nullptr) {
            ++stored;
        } else {
            return false; // the rest of the line, the quote with it, is dropped
        }
    }
    return true;
}

// A string that runs into its line end is closed there, before a CR LF.
void string_fixes(const std::string& text, const Diagnostic& d, std::vector<Fix>& out) {
    size_t at = text.find('\n', d.start);
    if (at == std::string::npos) return;
    if (at > d.start && text[at - 1] == '\r') --at;
    if (!quote_closes(text, d.start, at)) return;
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

std::vector<Fix> fixes_for(const std::string& text, const std::string& path, const Diagnostic& d,
                           FixChecks& checks) {
    std::vector<Fix> fixes;
    bool compile_each = false;
    if (!d.fix.empty()) {
        // The compiler's own "did you mean": the word it read as that keyword.
        const std::string word = text.substr(d.start, d.end - d.start);
        fixes.push_back(Fix{d.start, d.end, d.fix, "Change '" + word + "' to '" + d.fix + "'"});
    } else if (d.code == "EXPECTED_SYMBOL" || d.code == "UNKNOWN_SECTION" ||
               d.code == "END_EXPECTED" || d.code == "COLOR_COUNT_ERROR")
        keyword_fixes(text, d, fixes, compile_each);
    else if (d.code == "MESSAGE_DUPLICATED" || d.code == "MENU_DUPLICATED")
        duplicate_fixes(text, path, d, checks, fixes);
    else if (d.code == "STRING_NEWLINE")
        string_fixes(text, d, fixes);
    if (!compile_each) return fixes;
    std::vector<Fix> kept;
    for (const Fix& fix : fixes)
        if (removes_report(text, path, fix, d)) kept.push_back(fix);
    return kept;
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
