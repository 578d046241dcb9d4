// For every script of the end-to-end suite that has reports, the SARIF log
// holds the GNU form's reports one for one: the same count and order, and for
// each the level, the line, the column (counted in characters where the GNU
// line counts bytes) and the text. Written to a file beside the GNU or the
// classic form, the log leaves their bytes as they are; beside the GNU form
// it holds its reports (beside the classic form, those of velkrc's compile,
// which reads no further after a fault). With
// VELKC_SARIF_LOG_DIR set, each log is also kept there, for the SARIF
// multitool to validate.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/velkc/child.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<fs::path> case_files() {
    return velkc_test::case_files(VELK_E2E_CASES_DIR);
}

struct Seen {
    std::string level;
    int line = 0; // 0 for a report about no place
    int column = 0;
    std::string text;
};

std::string describe(const std::vector<Seen>& reports) {
    std::string text;
    for (const Seen& r : reports)
        text += r.level + " " + std::to_string(r.line) + ":" + std::to_string(r.column) + " " +
                r.text + "\n";
    return text;
}

bool operator==(const Seen& a, const Seen& b) {
    return a.level == b.level && a.line == b.line && a.column == b.column && a.text == b.text;
}

// The length of the UTF-8 sequence at `at`, 1 for a byte that begins none.
size_t char_length(const std::string& bytes, size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 1;
    if (at + length > bytes.size()) return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80) return 1;
    // Overlong forms, surrogates and code points past U+10FFFF are no characters.
    const auto second = static_cast<unsigned char>(bytes[at + 1 < bytes.size() ? at + 1 : at]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 1;
    return length;
}

// The GNU line's column counts the bytes of its line; the character that holds
// that byte is the column the log must give.
int character_column(const std::string& script, int line, int byte_column) {
    size_t start = 0;
    for (int l = 1; l < line; ++l) {
        const size_t feed = script.find('\n', start);
        if (feed == std::string::npos) return -1;
        start = feed + 1;
    }
    const size_t target = start + static_cast<size_t>(byte_column) - 1;
    int column = 1;
    for (size_t at = start; at < script.size();) {
        const size_t length = char_length(script, at);
        if (at + length > target) return column;
        at += length;
        ++column;
    }
    return column;
}

// The reports of the GNU form: "NAME:LINE:COLUMN: LEVEL: TEXT" and
// "velkc: LEVEL: TEXT", each followed by its source line and caret.
std::vector<Seen> gnu_reports(const std::string& err, const std::string& name,
                              const std::string& script) {
    std::vector<Seen> reports;
    static const std::regex placed("^(\\d+):(\\d+): (error|warning|note): (.*)$");
    static const std::regex placeless("^velkc: (error|warning|note): (.*)$");
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        if (end == std::string::npos) end = err.size();
        const std::string line = err.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        if (line.rfind(name + ":", 0) == 0) {
            const std::string rest = line.substr(name.size() + 1);
            if (std::regex_match(rest, m, placed)) {
                const int number = std::stoi(m[1]);
                reports.push_back(
                    Seen{m[3], number, character_column(script, number, std::stoi(m[2])), m[4]});
                continue;
            }
        }
        if (std::regex_match(line, m, placeless)) reports.push_back(Seen{m[1], 0, 0, m[2]});
    }
    return reports;
}

std::vector<Seen> sarif_reports(const json& log) {
    std::vector<Seen> reports;
    for (const json& result : log["runs"][0]["results"]) {
        Seen seen{result.value("level", "?"), 0, 0, result["message"].value("text", "?")};
        if (result.contains("locations")) {
            const json& region = result["locations"][0]["physicalLocation"]["region"];
            seen.line = region.value("startLine", -1);
            seen.column = region.value("startColumn", -1);
        }
        reports.push_back(seen);
        // The GNU form prints a related place (a number's first use) as a note line.
        for (const json& related : result.value("relatedLocations", json::array())) {
            const json& region = related["physicalLocation"]["region"];
            reports.push_back(Seen{"note", region.value("startLine", -1),
                                   region.value("startColumn", -1),
                                   related["message"].value("text", "?")});
        }
    }
    return reports;
}

// A name for the kept log, from the case and the script.
std::string log_name(const fs::path& case_file, const std::string& script, int count) {
    std::string name = case_file.parent_path().filename().string() + "-" +
                       case_file.stem().string() + "-" + script;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
    return std::to_string(count) + "-" + name + ".sarif";
}

TEST(SarifSuite, EveryBrokenScriptOfTheSuiteGivesTheGnuReportsOneForOne) {
    const char* keep = std::getenv("VELKC_SARIF_LOG_DIR");
    int compared = 0;
    for (const fs::path& case_file : case_files()) {
        e2e::CaseFile parsed;
        std::string error;
        ASSERT_TRUE(e2e::parse_case(velkc_test::read_file(case_file), parsed, error))
            << case_file << ": " << error;
        const std::vector<e2e::Entry>& inputs = parsed.runs.front().run.inputs;
        for (const e2e::Entry& script : inputs) {
            if (script.kind != e2e::EntryKind::File) continue;
            SCOPED_TRACE(case_file.string() + ": " + script.path);
            e2e::Run run;
            run.program = "velkc";
            run.inputs = inputs;
            run.args = {"--color=never", "--", script.path};
            const e2e::Outcome gnu = e2e::run_in_fresh_folder(run);
            ASSERT_EQ(gnu.problem, "");
            if (gnu.err.empty()) continue;
            run.args = {"--diagnostics=sarif", "--", script.path};
            const e2e::Outcome sarif = e2e::run_in_fresh_folder(run);
            ASSERT_EQ(sarif.problem, "");
            ++compared;
            EXPECT_EQ(sarif.status, gnu.status);
            EXPECT_EQ(sarif.out, gnu.out);
            const json log = json::parse(sarif.err, nullptr, false);
            ASSERT_FALSE(log.is_discarded()) << sarif.err;
            const std::vector<Seen> expected = gnu_reports(gnu.err, script.path, script.content);
            const std::vector<Seen> actual = sarif_reports(log);
            EXPECT_EQ(actual, expected) << "GNU:\n"
                                        << describe(expected) << "SARIF:\n"
                                        << describe(actual);
            if (keep != nullptr)
                std::ofstream(fs::path(keep) / log_name(case_file, script.path, compared),
                              std::ios::binary)
                    << sarif.err;

            // The same log in a file leaves the bytes of either form as they were.
            for (const char* form : {"--diagnostics=gnu", "--diagnostics=classic"}) {
                SCOPED_TRACE(form);
                run.args = {"--color=never", form, "--", script.path};
                const e2e::Outcome plain = e2e::run_in_fresh_folder(run);
                run.args = {"--color=never", form, "--sarif-output=velkc-log.sarif", "--",
                            script.path};
                const e2e::Outcome logged = e2e::run_in_fresh_folder(run);
                EXPECT_EQ(logged.status, plain.status);
                EXPECT_TRUE(logged.err == plain.err)
                    << e2e::describe_difference("stderr", plain.err, logged.err);
                EXPECT_EQ(logged.out, plain.out);
                const e2e::Entry* file = e2e::find_entry(logged, "velkc-log.sarif");
                ASSERT_NE(file, nullptr);
                const json kept = json::parse(file->content, nullptr, false);
                ASSERT_FALSE(kept.is_discarded()) << file->content;
                if (std::string(form) == "--diagnostics=gnu") {
                    EXPECT_EQ(sarif_reports(kept), expected);
                }
                // Beside the log the run leaves what it leaves without one.
                std::vector<std::string> paths;
                for (const e2e::Entry& entry : plain.entries)
                    paths.push_back(entry.path);
                paths.push_back("velkc-log.sarif");
                std::sort(paths.begin(), paths.end());
                std::vector<std::string> found;
                for (const e2e::Entry& entry : logged.entries)
                    found.push_back(entry.path);
                EXPECT_EQ(found, paths);
            }
        }
    }
    // The suite holds well over a hundred broken scripts; few means the search broke.
    EXPECT_GE(compared, 100);
}

} // namespace
