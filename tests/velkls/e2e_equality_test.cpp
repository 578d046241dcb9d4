// For every script of the end-to-end cases on which velkc reports anything,
// the diagnostics velkls publishes for the same text are velkc's: the same
// lines, columns, severities and texts, in the same order, each once.
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/velkls/run_server.h"
#include "tests/velkls/transcript.h"

namespace {

// Both programs' output is brought into this form, lines and columns counted from 1, so that two
// lists compare as vectors: same length, same order, every field alike.
struct Report {
    int line;
    int column; // 0 where velkc names no column
    std::string severity;
    std::string text;
    bool operator==(const Report&) const = default;
};

// GoogleTest prints lists that differ through this operator, which it finds because it stands in
// Report's namespace.
std::ostream& operator<<(std::ostream& os, const Report& r) {
    return os << r.line << ":" << r.column << ": " << r.severity << ": " << r.text;
}

// Paths come in the order readdir gives, which is not sorted. A folder that cannot be opened adds
// nothing, so a wrong root shows only as an empty list.
void find_cases(const std::string& dir, std::vector<std::string>& out) {
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        // Asking for more than 5 characters also keeps size() - 5 from wrapping. A name without a
        // dot is tried as a folder; for a plain file opendir fails and the nested call returns at
        // once.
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
    // The column group is optional: "3:7: error: x" fills group 2 with 7, while "3: error: x"
    // leaves it unmatched and the report gets column 0.
    const std::regex form(R"(^(\d+):(?:(\d+):)? (error|warning|note): (.*)$)");
    std::istringstream lines(err);
    std::string line;
    while (std::getline(lines, line)) {
        // Passes over what does not start with the script's name, such as the source line and the
        // carets under a report.
        if (line.rfind(head, 0) != 0) continue;
        std::smatch m;
        const std::string rest = line.substr(head.size());
        if (!std::regex_match(rest, m, form)) continue;
        out.push_back(Report{std::stoi(m[1]), m[2].matched ? std::stoi(m[2]) : 0, m[3], m[4]});
    }
    return out;
}

// The lead byte gives the length of a sequence; 80 to BF, C0, C1 and F5 to FF leave it 0 and are
// refused. For C3 A9 the length is 2, and A9 passes because A9 & C0 is 80.
bool valid_utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t length = 0;
        if (b < 0x80)
            length = 1;
        else if (b >= 0xC2 && b <= 0xDF)
            length = 2;
        else if (b >= 0xE0 && b <= 0xEF)
            length = 3;
        else if (b >= 0xF0 && b <= 0xF4)
            length = 4;
        // Must come before the loop below, which would otherwise read past the end when the last
        // sequence is cut short.
        if (length == 0 || i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Lays the case's inputs out in a fresh folder, as velkc saw them, so that the
// document's path (and an output that names it through a link) resolves alike.
std::string lay_out(const std::vector<e2e::Entry>& inputs) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array. The caller
    // removes the folder.
    char base[] = "/tmp/velkls-case-XXXXXX";
    if (mkdtemp(base) == nullptr) return "";
    const std::string root = base;
    // Entries are made in list order, and ofstream creates no parent folders: a file inside a
    // folder needs that folder's entry before it. A symlink's content is its target.
    for (const e2e::Entry& e : inputs) {
        const std::string path = root + "/" + e.path;
        std::error_code ignored;
        // A folder's parents too, as the end-to-end harness makes them (d/e).
        if (e.kind == e2e::EntryKind::Dir)
            std::filesystem::create_directories(path, ignored);
        else if (e.kind == e2e::EntryKind::Symlink)
            (void)!symlink(e.content.c_str(), path.c_str());
        else
            std::ofstream(path, std::ios::binary) << e.content;
    }
    return root;
}

// Feeds velkls one whole session as a single input and gathers the diagnostics from its output.
// `like` holds velkc's reports and decides only whether a column is kept, never what it is. Output
// that does not split into frames gives an empty list, which fails the comparison since the caller
// passes no empty `like`.
std::vector<Report> velkls_reports(const std::string& uri, const std::string& text,
                                   const std::vector<Report>& like) {
    using nlohmann::json;
    auto frame = [](const json& m) {
        const std::string body = m.dump();
        return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    std::string input;
    // With utf-8 positions a character offset counts bytes; in the protocol's default, UTF-16, an
    // é earlier on the line would count 1 instead of 2.
    input +=
        frame({{"jsonrpc", "2.0"},
               {"id", 1},
               {"method", "initialize"},
               {"params", {{"capabilities", {{"general", {{"positionEncodings", {"utf-8"}}}}}}}}});
    input +=
        frame({{"jsonrpc", "2.0"},
               {"method", "textDocument/didOpen"},
               {"params",
                {{"textDocument",
                  {{"uri", uri}, {"languageId", "velkrc"}, {"version", 1}, {"text", text}}}}}});
    input += frame({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
    input += frame({{"jsonrpc", "2.0"}, {"method", "exit"}});
    const ServerRun run = run_velkls(VELKLS_PATH, input);
    std::vector<std::string> bodies;
    std::vector<Report> out;
    if (!split_frames(run.out, bodies)) return out;
    for (const std::string& body : bodies) {
        const json m = json::parse(body, nullptr, false);
        // The answers to initialize and shutdown carry no method, so they get the default "" and
        // are skipped.
        if (m.value("method", "") != "textDocument/publishDiagnostics") continue;
        // Index into `like` of the report being built. It counts related notes as well, because
        // velkc's list holds them as entries of their own.
        size_t i = 0;
        for (const json& d : m["params"]["diagnostics"]) {
            // A protocol range has a start character even where velkc names no column, so that
            // character is dropped to 0 to match. Reports beyond the end of `like` keep theirs.
            const bool has_column = i < like.size() ? like[i].column != 0 : true;
            ++i;
            out.push_back(Report{d["range"]["start"]["line"].get<int>() + 1,
                                 has_column ? d["range"]["start"]["character"].get<int>() + 1 : 0,
                                 d["severity"] == 1   ? "error"
                                 : d["severity"] == 2 ? "warning"
                                                      : "note",
                                 d["message"]});
            // velkc prints the note at a second place as a line of its own.
            for (const json& r : d.value("relatedInformation", json::array())) {
                // Keeps the index in step: after a first diagnostic with one note, the next
                // diagnostic is matched with like[2].
                ++i;
                out.push_back(Report{r["location"]["range"]["start"]["line"].get<int>() + 1,
                                     r["location"]["range"]["start"]["character"].get<int>() + 1,
                                     "note", r["message"]});
            }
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
            // All of the case's files and folders, so that paths resolve as on disk.
            run.inputs = file.runs[0].run.inputs;
            const e2e::Outcome outcome = e2e::run_in_fresh_folder(run);
            ASSERT_TRUE(outcome.problem.empty()) << outcome.problem;
            // Scripts velkc is silent about are not compared, so a report that velkls alone makes
            // on them goes unnoticed here.
            const std::vector<Report> expected = velkc_reports(name, outcome.err);
            if (expected.empty()) continue;
            SCOPED_TRACE(path + ": " + name);
            const std::string root = lay_out(file.runs[0].run.inputs);
            ASSERT_FALSE(root.empty());
            // An EXPECT, so that after a mismatch the folder is still removed and the remaining
            // scripts are still compared.
            EXPECT_EQ(velkls_reports("file://" + root + "/" + name, input.content, expected),
                      expected);
            ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
            ++compared;
        }
    }
    // Guards against passing by skipping: the loop above drops many inputs without a word.
    EXPECT_GT(compared, 20);
}

} // namespace
