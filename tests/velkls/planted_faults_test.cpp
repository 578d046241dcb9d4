// Scripts of 30 sections with one fault planted in each of k of them, k from
// 1 to 30: velkc --check gives one error at each planted place and nothing
// else, and velkls publishes for the same text what velkc reports.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/velkls/run_server.h"
#include "tests/velkls/transcript.h"

namespace {

// A multiple of three, so that each of the three section types comes ten times.
constexpr int kSections = 30;

// Positions count from 1, as velkc prints them. The message text is left out, so only place and
// severity are compared.
struct Report {
    int line;
    int column;
    std::string severity;
    bool operator==(const Report&) const = default;
};

// Lets GoogleTest print a failed comparison as readable positions.
std::ostream& operator<<(std::ostream& os, const Report& r) {
    return os << r.line << ":" << r.column << ": " << r.severity;
}

// Section i is a message, a menu or a color section by i % 3. A planted fault
// changes one of its lines: a message number used twice (with a note at its
// first use), a misspelled menuitem, a misspelled rgb.
struct Planted {
    std::string script;
    std::vector<Report> faults; // where velkc must report, in order
};

// Takes k from 1 to kSections. Fault j goes to section j * 30 / k, rounded down: k = 4 gives 0, 7,
// 15 and 22. With k at most 30 the step is at least one, so no two faults share a section and
// exactly k are faulty.
Planted plant(int k) {
    std::vector<bool> faulty(kSections, false);
    for (int j = 0; j < k; ++j)
        faulty[static_cast<size_t>(j * kSections / k)] = true;
    Planted p;
    std::vector<std::string> lines = {"begin"};
    for (int i = 0; i < kSections; ++i) {
        const std::string n = std::to_string(i);
        const bool bad = faulty[static_cast<size_t>(i)];
        const int first = static_cast<int>(lines.size()) + 1; // the section's first line
        switch (i % 3) {
        case 0:
            lines.insert(lines.end(), {"begin message", "output m" + n + ".msg", "1 \"a\"",
                                       bad ? "1 \"b\"" : "2 \"b\"", "end message"});
            if (bad)
                p.faults.insert(p.faults.end(), {{first + 3, 1, "error"}, {first + 2, 1, "note"}});
            break;
        case 1:
            lines.insert(lines.end(),
                         {"begin menu", "output n" + n + ".mnu", "mainmenu \"F\" 1 begin",
                          bad ? "menuitm \"Open\" 1" : "menuitem \"Open\" 1", "end", "end menu"});
            if (bad) p.faults.push_back({first + 3, 1, "error"});
            break;
        default:
            lines.insert(lines.end(), {"begin color", "output c" + n + ".col",
                                       bad ? "color 1 rbg 1 2 3" : "color 1 rgb 1 2 3",
                                       "velkcol 7 1", "end color"});
            // The eight characters of "color 1 " come before rbg, hence column 9.
            if (bad) p.faults.push_back({first + 2, 9, "error"});
            break;
        }
    }
    lines.push_back("end");
    for (const std::string& line : lines)
        p.script += line + "\n";
    return p;
}

// Runs velkc in a fresh folder and reads the reports back from its error output. The checks are
// EXPECT, since ASSERT needs a function that returns void. Status 1 is expected because callers
// plant at least one fault.
std::vector<Report> velkc_reports(const std::string& script, const std::vector<std::string>& args) {
    e2e::Run run;
    run.program = "velkc";
    run.args = args;
    run.args.push_back("s.rc");
    run.inputs = {{e2e::EntryKind::File, "s.rc", script}};
    const e2e::Outcome outcome = e2e::run_in_fresh_folder(run);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.status, 1);
    std::vector<Report> out;
    const std::regex form(R"(^s\.rc:(\d+):(\d+): (error|warning|note): .*$)");
    std::istringstream lines(outcome.err);
    std::string line;
    std::smatch m;
    // Lines of another form are skipped, so they do not disturb the comparison.
    while (std::getline(lines, line))
        if (std::regex_match(line, m, form))
            out.push_back(Report{std::stoi(m[1]), std::stoi(m[2]), m[3]});
    return out;
}

std::string frame(const nlohmann::json& m) {
    const std::string body = m.dump();
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Writes the whole session in advance, from initialize to exit, then picks the diagnostics out of
// everything the server sent.
std::vector<Report> velkls_reports(const std::string& script) {
    using nlohmann::json;
    std::string input =
        frame({{"jsonrpc", "2.0"},
               {"id", 1},
               {"method", "initialize"},
               {"params", {{"capabilities", {{"general", {{"positionEncodings", {"utf-8"}}}}}}}}});
    input += frame({{"jsonrpc", "2.0"},
                    {"method", "textDocument/didOpen"},
                    {"params",
                     {{"textDocument",
                       {{"uri", "file:///planted/s.rc"},
                        {"languageId", "velkrc"},
                        {"version", 1},
                        {"text", script}}}}}});
    input += frame({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
    input += frame({{"jsonrpc", "2.0"}, {"method", "exit"}});
    const ServerRun run = run_velkls(VELKLS_PATH, input);
    std::vector<std::string> bodies;
    std::vector<Report> out;
    EXPECT_TRUE(split_frames(run.out, bodies));
    // The protocol numbers error 1, warning 2, information 3 and hint 4; the last two both become
    // a note here.
    const auto severity = [](const json& d) -> std::string {
        return d == 1 ? "error" : d == 2 ? "warning" : "note";
    };
    for (const std::string& body : bodies) {
        const json m = json::parse(body, nullptr, false);
        // Replies carry no method and are passed over. Reports from each publish are added up, so
        // publishing the same faults twice would fail the comparison.
        if (m.value("method", "") != "textDocument/publishDiagnostics") continue;
        for (const json& d : m["params"]["diagnostics"]) {
            const json& start = d["range"]["start"];
            // Protocol positions count from 0, velkc's from 1.
            out.push_back(Report{start["line"].get<int>() + 1, start["character"].get<int>() + 1,
                                 severity(d["severity"])});
            // Related places are added right after their diagnostic, to match velkc's order of an
            // error and then its note.
            for (const json& r : d.value("relatedInformation", json::array())) {
                const json& at = r["location"]["range"]["start"];
                out.push_back(
                    Report{at["line"].get<int>() + 1, at["character"].get<int>() + 1, "note"});
            }
        }
    }
    return out;
}

TEST(PlantedFaults, OneErrorAtEachPlaceInVelkcAndVelkls) {
    for (int k = 1; k <= kSections; ++k) {
        SCOPED_TRACE("faults planted in " + std::to_string(k) + " sections");
        const Planted p = plant(k);
        // Above k = 20 this needs the error limit lifted: k = 30 expects 30 errors and 10 notes.
        EXPECT_EQ(velkc_reports(p.script, {"--check", "--max-errors=0"}), p.faults);
        // velkls reports what velkc reports with its usual limit of 20 errors.
        EXPECT_EQ(velkls_reports(p.script), velkc_reports(p.script, {"--check", "--stats"}));
    }
}

} // namespace
