// Comparing a run with its case, and showing the differences readably.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {
namespace {

// Chooses between the text and the hex form of a difference. Apart from line feed and tab, a byte
// outside 32 to 126 makes the whole content binary, so one carriage return or UTF-8 letter is
// enough.
bool is_binary(const std::string& bytes) {
    for (unsigned char c : bytes) {
        if (c == '\n' || c == '\t') continue;
        if (c < 32 || c >= 127) return true;
    }
    return false;
}

// Makes each byte visible in one line of report: byte 7 becomes \x07. Quotes and backslashes are
// escaped as well, so that text which looks like an escape is not mistaken for one.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 32 || c >= 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

// Lines with their line feed kept, so a missing final newline shows.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        // One past the line feed, or the end of the text for a last line without one.
        const auto stop = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, stop - start));
        start = stop;
    }
    return lines;
}

// Compares line by line at the same index and does not realign. A line inserted at the top
// therefore makes the lines after it show as differing too, unless neighbours happen to be equal.
std::string text_difference(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> want = lines_of(expected);
    const std::vector<std::string> got = lines_of(actual);
    std::string report;
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const bool has_want = i < want.size();
        const bool has_got = i < got.size();
        if (has_want && has_got && want[i] == got[i]) {
            report += "    " + quoted(want[i]) + "\n";
            continue;
        }
        if (has_want) report += "  - " + quoted(want[i]) + "\n";
        if (has_got) report += "  + " + quoted(got[i]) + "\n";
    }
    return report;
}

// Up to 16 bytes from offset; empty when offset lies past the end, which hex_difference relies on
// for the shorter side.
std::string hex_row(const std::string& bytes, std::size_t offset) {
    std::string row;
    for (std::size_t i = offset; i < offset + 16 && i < bytes.size(); ++i) {
        // Two digits, a blank and the terminator.
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02x ", static_cast<unsigned char>(bytes[i]));
        row += buf;
    }
    return row;
}

std::string hex_difference(const std::string& expected, const std::string& actual) {
    std::string report;
    // Runs to the end of the longer side. With 16 bytes expected and 17 found, row 000010 shows
    // nothing after '-' and one byte after '+'.
    for (std::size_t offset = 0; offset < std::max(expected.size(), actual.size()); offset += 16) {
        const std::string want = hex_row(expected, offset);
        const std::string got = hex_row(actual, offset);
        char where[24];
        std::snprintf(where, sizeof where, "%06zx", offset);
        if (want == got) {
            report += "    " + std::string(where) + "  " + want + "\n";
            continue;
        }
        report += "  - " + std::string(where) + "  " + want + "\n";
        report += "  + " + std::string(where) + "  " + got + "\n";
    }
    return report;
}

const char* kind_name(EntryKind kind) {
    // Having no default label lets compilers warn when a new kind is not handled here.
    switch (kind) {
    case EntryKind::File: return "file";
    case EntryKind::Dir: return "directory";
    case EntryKind::Symlink: return "symlink";
    }
    return "?";
}

// Appends nothing when the entries agree. A null got means that the run left no entry at this
// path.
void compare_entry(const Entry& want, const Entry* got, std::string& report) {
    if (got == nullptr) {
        report += "missing " + std::string(kind_name(want.kind)) + " " + want.path + "\n";
        return;
    }
    // Kind comes before content, since a file's bytes and a symlink's target cannot be compared
    // usefully.
    if (got->kind != want.kind) {
        report += want.path + " is a " + kind_name(got->kind) + ", expected a " +
                  kind_name(want.kind) + "\n";
        return;
    }
    if (got->content != want.content)
        report += describe_difference(std::string(kind_name(want.kind)) + " " + want.path,
                                      want.content, got->content);
}

} // namespace

std::string describe_difference(const std::string& what, const std::string& expected,
                                const std::string& actual) {
    std::string report = what + " differs (- expected, + actual; " +
                         std::to_string(expected.size()) + " vs " + std::to_string(actual.size()) +
                         " bytes):\n";
    // One binary side is enough to show both in hex, so that the rows can be compared.
    if (is_binary(expected) || is_binary(actual)) return report + hex_difference(expected, actual);
    return report + text_difference(expected, actual);
}

// The tree a run should leave behind: its inputs, its outputs and the folders that hold them. The
// map keeps one entry for each path and returns them sorted by path.
std::vector<Entry> expected_entries(const Case& test_case) {
    std::map<std::string, Entry> entries;
    auto add_parents = [&entries](const std::string& path) {
        // Each slash ends one parent: "a/b/c" adds "a" and "a/b", but not the path itself.
        for (auto slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            const std::string parent = path.substr(0, slash);
            entries[parent] = {EntryKind::Dir, parent, ""};
        }
    };
    for (const Entry& input : test_case.run.inputs) {
        add_parents(input.path);
        entries[input.path] = input;
    }
    // Outputs come after inputs, so an output at an input's path replaces it and states the file's
    // content after the run. Inputs not named as outputs must come back unchanged.
    for (const Entry& output : test_case.outputs) {
        add_parents(output.path);
        entries[output.path] = output;
    }
    std::vector<Entry> result;
    for (const auto& [path, entry] : entries)
        result.push_back(entry);
    return result;
}

// Gathers all mismatches instead of stopping at the first; an empty report means that the run
// matched.
std::string compare_outcome(const Case& test_case, const Outcome& outcome) {
    std::string report;
    if (!outcome.problem.empty()) report += "run problem: " + outcome.problem + "\n";
    if (outcome.status != test_case.status)
        report += "exit status " + std::to_string(outcome.status) + ", expected " +
                  std::to_string(test_case.status) + "\n";
    if (outcome.out != test_case.out)
        report += describe_difference("stdout", test_case.out, outcome.out);
    if (outcome.err != test_case.err)
        report += describe_difference("stderr", test_case.err, outcome.err);
    // Points into outcome.entries, which outlives the map.
    std::map<std::string, const Entry*> actual;
    for (const Entry& entry : outcome.entries)
        actual[entry.path] = &entry;
    for (const Entry& want : expected_entries(test_case)) {
        const auto found = actual.find(want.path);
        compare_entry(want, found == actual.end() ? nullptr : found->second, report);
        // What is matched is taken out, so the entries left after the loop are those the case does
        // not expect.
        if (found != actual.end()) actual.erase(found);
    }
    // Content is cut to 200 bytes to keep the report short.
    for (const auto& [path, entry] : actual)
        report += "unexpected " + std::string(kind_name(entry->kind)) + " " + path + " " +
                  quoted(entry->content.substr(0, 200)) + "\n";
    return report;
}

// Returns an empty string when all runs match. A file that cannot be read or parsed gives a report
// too, so the test fails with the reason.
std::string run_case_file(const std::string& path) {
    // Binary mode keeps the bytes as they are, without translating line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read case file " + path + "\n";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CaseFile case_file;
    std::string error;
    if (!parse_case(text, case_file, error)) return path + ": " + error + "\n";
    std::string report;
    for (std::size_t i = 0; i < case_file.runs.size(); ++i) {
        const Case& run = case_file.runs[i];
        // Each run is handed its full set of inputs and compared on its own, and later runs go
        // ahead after a mismatch.
        const std::string differences = compare_outcome(run, run_in_fresh_folder(run.run));
        if (differences.empty()) continue;
        // With several runs, a heading tells which one differed, by number, `args` line and
        // command; a single run needs none.
        if (case_file.runs.size() > 1) {
            report += "run " + std::to_string(i + 1) + " of " +
                      std::to_string(case_file.runs.size()) + " (line " + std::to_string(run.line) +
                      ", " + run.run.program;
            for (const std::string& arg : run.run.args)
                report += " " + arg;
            report += "):\n";
        }
        report += differences;
    }
    return report;
}

} // namespace e2e
