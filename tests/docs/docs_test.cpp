// The code examples of README.md and of the manual pages, checked against
// the built programs: each is compiled, run, or compared with what the
// programs themselves say.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A code block of a Markdown file: fenced (with its language) or indented by
// four blanks, with the paragraph that stands before it.
struct Block {
    std::string language; // "" for an indented block
    std::string text;     // its lines, each with a line feed, indentation removed
    std::string before;   // the lines of the paragraph before it, joined by blanks
};

std::vector<Block> markdown_blocks(const std::string& markdown) {
    std::vector<Block> blocks;
    const std::vector<std::string> lines = lines_of(markdown);
    std::string paragraph;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (starts_with(line, "```")) {
            Block block{line.substr(3), "", paragraph};
            for (++i; i < lines.size() && !starts_with(lines[i], "```"); ++i)
                block.text += lines[i] + "\n";
            blocks.push_back(block);
            paragraph.clear();
        } else if (starts_with(line, "    ") && (i == 0 || lines[i - 1].empty())) {
            Block block{"", "", paragraph};
            for (; i < lines.size() && starts_with(lines[i], "    "); ++i)
                block.text += lines[i].substr(4) + "\n";
            --i;
            blocks.push_back(block);
            paragraph.clear();
        } else if (line.empty()) {
            // A blank line ends nothing: the paragraph is the last one before the block.
        } else {
            if (i > 0 && lines[i - 1].empty()) paragraph.clear();
            if (!paragraph.empty()) paragraph += ' ';
            paragraph += line;
        }
    }
    return blocks;
}

const std::vector<Block>& readme_blocks() {
    static const std::vector<Block> blocks =
        markdown_blocks(read_text(VELK_SOURCE_DIR "/README.md"));
    return blocks;
}

e2e::Outcome run(const std::string& program, std::vector<std::string> args,
                 std::vector<e2e::Entry> inputs = {}) {
    e2e::Run r;
    r.program = program;
    r.args = std::move(args);
    r.inputs = std::move(inputs);
    return e2e::run_in_fresh_folder(r);
}

// The three files velkrc -c writes for examples/demo.rc.
std::vector<e2e::Entry> demo_files() {
    const e2e::Outcome outcome =
        e2e::compile_in_fresh_folder("demo.rc", read_text(VELK_SOURCE_DIR "/examples/demo.rc"));
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    std::vector<e2e::Entry> files;
    for (const e2e::Entry& entry : outcome.entries)
        if (entry.path != "demo.rc") files.push_back(entry);
    EXPECT_EQ(files.size(), 3u);
    return files;
}

// Checks one shown velkdump session: "$ PROGRAM ARGS..." then the output.
void expect_velkdump_session(const std::string& session, const std::string& where) {
    const auto first_end = session.find('\n');
    std::istringstream command(session.substr(0, first_end));
    std::string word;
    command >> word;
    ASSERT_EQ(word, "$") << where;
    command >> word;
    EXPECT_TRUE(word == "velkdump" || word == "build/velkdump") << where;
    std::vector<std::string> args;
    while (command >> word)
        args.push_back(word);
    const e2e::Outcome outcome = run("velkdump", args, demo_files());
    EXPECT_EQ(outcome.problem, "") << where;
    EXPECT_EQ(outcome.status, 0) << where;
    EXPECT_EQ(outcome.err, "") << where;
    EXPECT_EQ(outcome.out, session.substr(first_end + 1)) << where;
}

TEST(Readme, CppExampleIsTheExampleProgram) {
    int found = 0;
    for (const Block& block : readme_blocks()) {
        if (block.language != "cpp") continue;
        EXPECT_EQ(block.text, read_text(VELK_SOURCE_DIR "/examples/read_messages.cpp"));
        ++found;
    }
    EXPECT_EQ(found, 1);
}

TEST(Readme, CppExamplePrintsWhatTheReadmeShows) {
    const std::vector<Block>& blocks = readme_blocks();
    const Block* shown = nullptr;
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i - 1].language == "cpp") shown = &blocks[i];
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->before.ends_with("prints:")) << shown->before;
    std::vector<e2e::Entry> inputs;
    for (const e2e::Entry& file : demo_files())
        if (file.path == "demo.msg") inputs.push_back(file);
    const e2e::Outcome outcome = run(READ_MESSAGES_PATH, {}, inputs);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, shown->text);
}

TEST(Readme, VelkdumpOutputIsThatOfTheDemoScript) {
    int found = 0;
    for (const Block& block : readme_blocks()) {
        if (!starts_with(block.text, "$ build/velkdump")) continue;
        expect_velkdump_session(block.text, "README.md");
        ++found;
    }
    EXPECT_EQ(found, 3); // the script, and two previews
}

// Each section shown in the README compiles without a word inside a script frame.
TEST(Readme, ScriptSectionsCompileCleanly) {
    int found = 0;
    for (const Block& block : readme_blocks()) {
        if (!starts_with(block.text, "begin message\n") &&
            !starts_with(block.text, "begin menu\n") && !starts_with(block.text, "begin color\n")) {
            continue;
        }
        const e2e::Outcome outcome =
            e2e::compile_in_fresh_folder("s.rc", "begin\n" + block.text + "end\n");
        EXPECT_EQ(outcome.status, 0) << block.text;
        EXPECT_EQ(outcome.out, "") << block.text;
        EXPECT_EQ(outcome.err, "") << block.text;
        EXPECT_EQ(outcome.entries.size(), 2u) << block.text; // the script and its output
        ++found;
    }
    EXPECT_EQ(found, 3);
}

TEST(Readme, UsageLinesAreThoseOfThePrograms) {
    std::string velkrc_line;
    std::string velkc_line;
    std::string velkdump_line;
    for (const Block& block : readme_blocks()) {
        if (starts_with(block.text, "velkrc ")) velkrc_line = block.text;
        if (starts_with(block.text, "velkc [")) velkc_line = block.text;
        if (starts_with(block.text, "velkdump ")) velkdump_line = block.text;
    }
    const e2e::Outcome velkc = run("velkc", {"--help"});
    EXPECT_EQ("Usage: " + velkc_line, lines_of(velkc.out).at(0) + "\n");
    // velkrc prints its usage on standard error.
    const e2e::Outcome velkrc = run("velkrc", {"-h"});
    const std::vector<std::string> usage = lines_of(velkrc.err);
    ASSERT_GE(usage.size(), 2u);
    EXPECT_EQ("   " + velkrc_line, usage[1] + "\n");
    const e2e::Outcome velkdump = run("velkdump", {"-h"});
    EXPECT_EQ("usage: " + velkdump_line, lines_of(velkdump.out).at(0) + "\n");
}

// The README's two CMake lines for `myapp` are those of the consumer test's
// project; the whole consumer projects it shows are checked in tests/integration.
TEST(Readme, CMakeLinesAreThoseOfTheConsumerTest) {
    const std::string consumer =
        read_text(VELK_SOURCE_DIR "/tests/resource/consumer/CMakeLists.txt");
    int found = 0;
    for (const Block& block : readme_blocks()) {
        if (block.language != "cmake" || block.text.find("myapp") == std::string::npos) continue;
        for (std::string line : lines_of(block.text)) {
            const auto app = line.find("myapp");
            if (app != std::string::npos) line.replace(app, 5, "show_message");
            EXPECT_NE(consumer.find(line + "\n"), std::string::npos) << line;
        }
        ++found;
    }
    EXPECT_EQ(found, 1);
}

// Plain text of a manual page's lines: the font macros .B, .I, .BR, .RB, .IR
// and .RI, and the escapes \- and \e.
std::string roff_text(const std::string& line) {
    std::string text = line;
    bool joined = false;
    const bool macro = starts_with(text, ".");
    if (starts_with(text, ".B ") || starts_with(text, ".I ")) {
        text = text.substr(3);
    } else if (starts_with(text, ".BR ") || starts_with(text, ".RB ") ||
               starts_with(text, ".IR ") || starts_with(text, ".RI ")) {
        text = text.substr(4);
        joined = true;
    }
    std::string out;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"' && macro) {
            quoted = !quoted;
        } else if (ch == ' ' && joined && !quoted) {
            // The alternating-font macros join their arguments.
        } else if (ch == '\\' && i + 1 < text.size() &&
                   (text[i + 1] == '-' || text[i + 1] == 'e')) {
            out += text[i + 1] == '-' ? '-' : '\\';
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

// The lines of section `name` of a manual page, up to the next .SH.
std::vector<std::string> man_section(const std::string& page, const std::string& name) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : lines_of(page)) {
        if (starts_with(line, ".SH ")) {
            inside = line == ".SH " + name;
            continue;
        }
        if (inside) lines.push_back(line);
    }
    return lines;
}

std::string synopsis(const std::string& page) {
    std::string text;
    for (const std::string& line : man_section(page, "SYNOPSIS")) {
        if (!text.empty()) text += ' ';
        text += roff_text(line);
    }
    return text;
}

TEST(ManPages, SynopsisIsTheUsageLine) {
    const std::string velkdump = read_text(VELK_SOURCE_DIR "/man/velkdump.1");
    EXPECT_EQ("usage: " + synopsis(velkdump), lines_of(run("velkdump", {"-h"}).out).at(0));
    const std::string velkrc = read_text(VELK_SOURCE_DIR "/man/velkrc.1");
    EXPECT_EQ("   " + synopsis(velkrc), lines_of(run("velkrc", {"-h"}).err).at(1));
    const std::string velkc = read_text(VELK_SOURCE_DIR "/man/velkc.1");
    EXPECT_EQ("Usage: " + synopsis(velkc), lines_of(run("velkc", {"--help"}).out).at(0));
    const std::string velkfmt = read_text(VELK_SOURCE_DIR "/man/velkfmt.1");
    EXPECT_EQ("Usage: " + synopsis(velkfmt), lines_of(run("velkfmt", {"--help"}).out).at(0));
}

TEST(ManPages, EveryPageHasExamplesDiagnosticsAndBugs) {
    for (const char* page : {"velkrc.1", "velkc.1", "velkdump.1", "velkfmt.1"}) {
        const std::string text = read_text(std::string(VELK_SOURCE_DIR "/man/") + page);
        for (const char* name : {"EXAMPLES", "DIAGNOSTICS", "BUGS"})
            EXPECT_FALSE(man_section(text, name).empty()) << page << " has no " << name;
    }
}

// velkdump.1 shows a session on the demo's files between .nf and .fi.
TEST(ManPages, VelkdumpExampleIsTheOutputForTheDemoScript) {
    std::string session;
    bool inside = false;
    for (const std::string& line :
         man_section(read_text(VELK_SOURCE_DIR "/man/velkdump.1"), "EXAMPLES")) {
        if (line == ".nf") {
            inside = true;
        } else if (line == ".fi") {
            if (starts_with(session, "$ velkdump demo.msg")) break;
            inside = false;
            session.clear();
        } else if (inside) {
            session += roff_text(line) + "\n";
        }
    }
    ASSERT_TRUE(starts_with(session, "$ velkdump demo.msg")) << session;
    expect_velkdump_session(session, "velkdump.1");
}

} // namespace
