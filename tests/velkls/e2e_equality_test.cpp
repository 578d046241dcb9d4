// For every script of the end-to-end cases on which velkc reports anything,
// the diagnostics velkls publishes for the same text are velkc's: the same
// lines, columns, severities and texts, in the same order, each once (velkc
// prints a report twice where both passes read its text).
#include <algorithm>
#include <dirent.h>
#include <fstream>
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

struct Report {
    int line;
    int column; // 0 where velkc names no column
    std::string severity;
    std::string text;
    bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Report& r) {
    return os << r.line << ":" << r.column << ": " << r.severity << ": " << r.text;
}

void find_cases(const std::string& dir, std::vector<std::string>& out) {
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".test") == 0)
            out.push_back(path);
        else if (name.find('.') == std::string::npos)
            find_cases(path, out);
    }
    closedir(d);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// velkc's reports: "NAME:LINE:COLUMN: SEVERITY: TEXT" or "NAME:LINE: SEVERITY: TEXT".
std::vector<Report> velkc_reports(const std::string& name, const std::string& err) {
    std::vector<Report> out;
    const std::string head = name + ":";
    const std::regex form(R"(^(\d+):(?:(\d+):)? (error|warning): (.*)$)");
    std::istringstream lines(err);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(head, 0) != 0) continue;
        std::smatch m;
        const std::string rest = line.substr(head.size());
        if (!std::regex_match(rest, m, form)) continue;
        const Report r{std::stoi(m[1]), m[2].matched ? std::stoi(m[2]) : 0, m[3], m[4]};
        // A report that both passes print is published once.
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    return out;
}

bool valid_utf8(const std::string& s) {
    return !nlohmann::json::parse(
                nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict),
                nullptr, false)
                .is_discarded();
}

std::vector<Report> velkls_reports(const std::string& text, const std::vector<Report>& like) {
    using nlohmann::json;
    auto frame = [](const json& m) {
        const std::string body = m.dump();
        return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    std::string input;
    input +=
        frame({{"jsonrpc", "2.0"},
               {"id", 1},
               {"method", "initialize"},
               {"params", {{"capabilities", {{"general", {{"positionEncodings", {"utf-8"}}}}}}}}});
    input += frame({{"jsonrpc", "2.0"},
                    {"method", "textDocument/didOpen"},
                    {"params",
                     {{"textDocument",
                       {{"uri", "file:///case.rc"},
                        {"languageId", "velkrc"},
                        {"version", 1},
                        {"text", text}}}}}});
    input += frame({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
    input += frame({{"jsonrpc", "2.0"}, {"method", "exit"}});
    const ServerRun run = run_velkls(VELKLS_PATH, input);
    std::vector<std::string> bodies;
    std::vector<Report> out;
    if (!split_frames(run.out, bodies)) return out;
    for (const std::string& body : bodies) {
        const json m = json::parse(body, nullptr, false);
        if (m.value("method", "") != "textDocument/publishDiagnostics") continue;
        size_t i = 0;
        for (const json& d : m["params"]["diagnostics"]) {
            const bool has_column = i < like.size() ? like[i].column != 0 : true;
            ++i;
            out.push_back(Report{d["range"]["start"]["line"].get<int>() + 1,
                                 has_column ? d["range"]["start"]["character"].get<int>() + 1 : 0,
                                 d["severity"] == 1 ? "error" : "warning", d["message"]});
        }
    }
    return out;
}

TEST(VelklsEqualsVelkc, OnEveryScriptOfTheEndToEndCases) {
    std::vector<std::string> cases;
    find_cases(VELK_E2E_CASES_DIR, cases);
    ASSERT_FALSE(cases.empty());
    int compared = 0;
    for (const std::string& path : cases) {
        e2e::CaseFile file;
        std::string error;
        if (!e2e::parse_case(slurp(path), file, error) || file.runs.empty()) continue;
        for (const e2e::Entry& input : file.runs[0].run.inputs) {
            if (input.kind != e2e::EntryKind::File) continue;
            const std::string& name = input.path;
            if (name.size() < 3 || name.compare(name.size() - 3, 3, ".rc") != 0) continue;
            // JSON carries only UTF-8: an editor would have decoded other bytes first.
            if (!valid_utf8(input.content)) continue;
            e2e::Run run;
            run.program = "velkc";
            run.args = {"--check", "--stats", name};
            run.inputs = {input};
            const e2e::Outcome outcome = e2e::run_in_fresh_folder(run);
            ASSERT_TRUE(outcome.problem.empty()) << outcome.problem;
            const std::vector<Report> expected = velkc_reports(name, outcome.err);
            if (expected.empty()) continue;
            SCOPED_TRACE(path + ": " + name);
            EXPECT_EQ(velkls_reports(input.content, expected), expected);
            ++compared;
        }
    }
    EXPECT_GT(compared, 20);
}

} // namespace
