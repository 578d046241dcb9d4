// Parsing of the case files described in README.md.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {
namespace {

// Words in the brackets that end a section header. With hex set, the other two have no effect,
// because section_content returns the decoded bytes before it looks at line ends.
struct Modifiers {
    bool noeol = false;
    bool crlf = false;
    bool hex = false;
};

// A header and the raw lines below it, up to the next header. header_line counts from 1 and ends
// up in error messages and in the case's own line.
struct Section {
    std::string kind;
    std::string argument;
    Modifiers modifiers;
    std::vector<std::string> lines;
    int header_line = 0;
};

// A newline ends a line rather than separating two, so "a\nb\n" gives two lines and "a\n\n" gives
// "a" and an empty one. A '\r' stays part of its line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// The blank after the dashes is required, so a bare "---" is content. Content that itself starts
// with "--- " would open a new section and has to be written as a hex section.
bool is_header(const std::string& line) {
    return line.rfind("--- ", 0) == 0;
}

// The blank added at the end flushes the last word through the same path as the others. Empty
// brackets or repeated blanks give no words and are accepted.
bool parse_modifiers(const std::string& text, Modifiers& mods, std::string& error) {
    std::string word;
    const std::string padded = text + " ";
    for (char c : padded) {
        if (c != ' ' && c != '\t') {
            word += c;
            continue;
        }
        if (word.empty()) continue;
        if (word == "noeol")
            mods.noeol = true;
        else if (word == "crlf")
            mods.crlf = true;
        else if (word == "hex")
            mods.hex = true;
        else {
            error = "unknown modifier '" + word + "'";
            return false;
        }
        word.clear();
    }
    return true;
}

bool parse_header(const std::string& line, Section& section, std::string& error) {
    std::string rest = trim(line.substr(4));
    if (!rest.empty() && rest.back() == ')') {
        const auto open = rest.rfind('(');
        if (open == std::string::npos) {
            error = "unbalanced ')' in header";
            return false;
        }
        if (!parse_modifiers(rest.substr(open + 1, rest.size() - open - 2), section.modifiers,
                             error))
            return false;
        rest = trim(rest.substr(0, open));
    }
    const auto blank = rest.find_first_of(" \t");
    // Without a blank, the position is npos and substr takes the whole rest as the kind.
    section.kind = rest.substr(0, blank);
    section.argument = blank == std::string::npos ? "" : trim(rest.substr(blank));
    return true;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends to bytes, so the caller clears it first. The two digits of a byte must stand together:
// "41 0a # end" gives 'A' and a newline, while "4 1" fails at the blank. Each line is a copy
// because the part from '#' on is cut off.
bool decode_hex(const std::vector<std::string>& lines, std::string& bytes, std::string& error) {
    for (std::string line : lines) {
        const auto comment = line.find('#');
        if (comment != std::string::npos) line.erase(comment);
        // The first digit of a pair waits here, and -1 means none is pending. It starts anew on
        // each line, so a pair cannot run across a line end.
        int high = -1;
        for (char c : line) {
            if (c == ' ' || c == '\t' || c == '\r') {
                if (high >= 0) {
                    error = "odd number of hex digits in '" + line + "'";
                    return false;
                }
                continue;
            }
            const int v = hex_value(c);
            if (v < 0) {
                error = std::string("not a hex digit: '") + c + "' in '" + line + "'";
                return false;
            }
            if (high < 0) {
                high = v;
            } else {
                bytes += static_cast<char>(high * 16 + v);
                high = -1;
            }
        }
        if (high >= 0) {
            error = "odd number of hex digits in '" + line + "'";
            return false;
        }
    }
    return true;
}

// Lines "a" and "b" with crlf and noeol give "a\r\nb": noeol drops only the last line end. A
// section without lines gives empty content, but one blank line before the next header already
// counts as a line end.
bool section_content(const Section& section, std::string& content, std::string& error) {
    content.clear();
    if (section.modifiers.hex) return decode_hex(section.lines, content, error);
    const std::string eol = section.modifiers.crlf ? "\r\n" : "\n";
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
        content += section.lines[i];
        if (!(section.modifiers.noeol && i + 1 == section.lines.size())) content += eol;
    }
    return true;
}

// Accepts relative paths whose parts are all real names, so "..", "a//b" and "a/" fail. The added
// '/' makes the loop check the last part too.
bool valid_path(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    std::string part;
    for (char c : path + "/") {
        if (c != '/') {
            part += c;
            continue;
        }
        if (part.empty() || part == "." || part == "..") return false;
        part.clear();
    }
    return true;
}

bool parse_status(const Section& section, int& status, std::string& error) {
    if (section.lines.size() != 1) {
        error = "status section must hold exactly one line";
        return false;
    }
    const std::string text = trim(section.lines[0]);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The test for empty text is needed because strtol returns 0 for it with end at the
    // terminator, just as for a real zero. Numbers too large for long come back as its limits,
    // which the range test rejects.
    if (text.empty() || *end != '\0' || value < 0 || value > 255) {
        error = "status is not a number from 0 to 255: '" + text + "'";
        return false;
    }
    status = static_cast<int>(value);
    return true;
}

// Which once-only sections the current run has had.
struct Seen {
    bool program = false, args = false, status = false, out = false, err = false, in = false;
};

// Tests and marks in one step.
bool once(bool& seen, const Section& section, std::string& error) {
    if (seen) {
        error = "section '" + section.kind + "' appears twice in one run";
        return false;
    }
    seen = true;
    return true;
}

bool needs_path(const Section& section, std::string& error) {
    if (valid_path(section.argument)) return true;
    error = "section '" + section.kind + "' needs a relative path, got '" + section.argument + "'";
    return false;
}

// Input sections belong to the whole case file, whichever run they stand in.
bool apply_input(const Section& section, const std::string& content, std::vector<Entry>& inputs,
                 std::string& error) {
    if (!needs_path(section, error)) return false;
    if (section.kind == "file") {
        inputs.push_back({EntryKind::File, section.argument, content});
    } else if (section.kind == "dir") {
        inputs.push_back({EntryKind::Dir, section.argument, ""});
    } else {
        if (section.lines.size() != 1) {
            error = "symlink section must hold exactly one line, its target";
            return false;
        }
        // The target comes from the raw line, not from content, which would carry a line end.
        inputs.push_back({EntryKind::Symlink, section.argument, section.lines[0]});
    }
    return true;
}

// Handles the sections that belong to one run. Content is decoded before the kind is looked at, so
// a bad hex digit fails any section. Errors leave here without a line number, which parse_case
// puts in front.
bool apply_section(const Section& section, Case& result, Seen& seen, std::string& error) {
    const std::string& kind = section.kind;
    std::string content;
    if (!section_content(section, content, error)) return false;
    if (kind == "program") {
        if (!once(seen.program, section, error)) return false;
        if (section.argument != "velkrc" && section.argument != "velkc" &&
            section.argument != "velkdump" && section.argument != "velkfmt") {
            error = "unknown program '" + section.argument + "'";
            return false;
        }
        if (!section.lines.empty()) {
            error = "program section holds lines";
            return false;
        }
        result.run.program = section.argument;
    } else if (kind == "args") {
        if (!once(seen.args, section, error)) return false;
        result.line = section.header_line;
        // Each line is one argument as it stands: blanks inside it do not split it, and an empty
        // line is an empty argument.
        result.run.args = section.lines;
    } else if (kind == "status") {
        if (!once(seen.status, section, error)) return false;
        return parse_status(section, result.status, error);
    } else if (kind == "stdin") {
        if (!once(seen.in, section, error)) return false;
        result.run.has_stdin = true;
        result.run.stdin_text = content;
    } else if (kind == "stdout") {
        if (!once(seen.out, section, error)) return false;
        result.out = content;
    } else if (kind == "stderr") {
        if (!once(seen.err, section, error)) return false;
        result.err = content;
    } else if (kind == "stdout+stderr") {
        // Both streams go to one pipe, as `2>&1` sends them to one file.
        if (!once(seen.out, section, error) || !once(seen.err, section, error)) return false;
        // The expected joined text goes into out alone. Both flags were claimed above, so a
        // separate stdout or stderr section in the same run is refused.
        result.run.shared_streams = true;
        result.out = content;
    } else if (kind == "output") {
        if (!needs_path(section, error)) return false;
        // Only this run's outputs are searched, so a later run may expect the same path again.
        for (const Entry& output : result.outputs) {
            if (output.path == section.argument) {
                error = "output '" + section.argument + "' appears twice in one run";
                return false;
            }
        }
        result.outputs.push_back({EntryKind::File, section.argument, content});
    } else {
        error = "unknown section '" + kind + "'";
        return false;
    }
    return true;
}

bool is_input(const Section& section) {
    return section.kind == "file" || section.kind == "dir" || section.kind == "symlink";
}

} // namespace

// Works in two passes: first it groups the lines under their headers, with anything before the
// first header becoming the description, then it applies the sections in file order. On failure,
// error starts with the line number and result may be partly filled.
bool parse_case(const std::string& text, CaseFile& result, std::string& error) {
    result = CaseFile{};
    std::vector<Section> sections;
    const std::vector<std::string> lines = split_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (is_header(line)) {
            Section section;
            section.header_line = static_cast<int>(i + 1);
            if (!parse_header(line, section, error)) {
                error = "line " + std::to_string(i + 1) + ": " + error;
                return false;
            }
            sections.push_back(section);
        } else if (sections.empty()) {
            result.description += line + "\n";
        } else {
            sections.back().lines.push_back(line);
        }
    }
    // The first run takes everything up to its `args`; each later `args`
    // starts a run of its own.
    std::vector<Entry> inputs;
    // apply_section writes to the last run, so one must exist before the loop.
    result.runs.emplace_back();
    Seen seen;
    for (const Section& section : sections) {
        bool ok = true;
        if (is_input(section)) {
            std::string content;
            ok = section_content(section, content, error) &&
                 apply_input(section, content, inputs, error);
        } else {
            // The sections args, status, args, status give two runs. A new run starts from a fresh
            // Case, so a program section for it must follow its args; placed before, it would
            // count for the previous run.
            if (section.kind == "args" && seen.args) {
                result.runs.emplace_back();
                seen = Seen{};
            }
            ok = apply_section(section, result.runs.back(), seen, error);
        }
        if (!ok) {
            error = "line " + std::to_string(section.header_line) + ": " + error;
            return false;
        }
    }
    // Inputs are handed out only after the loop, since a file section may stand behind the last
    // run and still belongs to the first.
    for (Case& run : result.runs) {
        run.description = result.description;
        run.run.inputs = inputs;
    }
    return true;
}

} // namespace e2e
