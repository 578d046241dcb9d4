#pragma once
#include <string>
#include <vector>

// Runs a built program as a user does: in a fresh temporary folder that holds
// only the given inputs, with stdin from /dev/null or from a pipe that the
// harness fills with the run's `stdin` text, and reports its exit
// status, both streams and everything the folder holds afterwards.
namespace e2e {

enum class EntryKind { File, Dir, Symlink };

// A file (content = its bytes), a directory, or a symbolic link (content =
// its target). Paths are relative to the run's folder.
struct Entry {
    EntryKind kind;
    std::string path;
    std::string content;
};

struct Run {
    std::string program = "velkrc"; // "velkrc", "velkc", "velkdump", or a full path
    std::vector<std::string> args;
    bool has_stdin = false; // else stdin is /dev/null
    std::string stdin_text;
    bool shared_streams = false; // stderr goes where stdout goes; `out` gets both
    std::vector<Entry> inputs;
    int timeout_seconds = 60;
};

struct Outcome {
    std::string problem; // non-empty when the run itself went wrong (no program, signal, timeout)
    int status = -1;
    std::string out;
    std::string err;
    std::vector<Entry> entries; // the folder afterwards, sorted by path
};

// Full path of a program of the build, or "" with `problem` set.
std::string program_path(const std::string& name, std::string& problem);

Outcome run_in_fresh_folder(const Run& run);

// Runs `velkrc -c NAME` in a fresh folder that holds only the script `NAME`.
Outcome compile_in_fresh_folder(const std::string& name, const std::string& script);

// The entry at `path` among what the folder held afterwards, or nullptr.
const Entry* find_entry(const Outcome& outcome, const std::string& path);

// One run of a case file with what it must give.
struct Case {
    std::string description;
    int line = 0; // line of the run's `--- args` header, 0 where it has none
    Run run;      // its inputs are those of the whole case file
    int status = 0;
    std::string out;
    std::string err;
    std::vector<Entry> outputs; // files that must exist afterwards with this content
};

// One parsed case file (format in tests/e2e/README.md): one or more runs over
// the same input files.
struct CaseFile {
    std::string description;
    std::vector<Case> runs;
};

// False with `error` set when the text is not a well-formed case file.
bool parse_case(const std::string& text, CaseFile& result, std::string& error);

// The entries the folder must hold after the run: inputs, outputs in place of
// inputs of the same path, and every parent directory of them.
std::vector<Entry> expected_entries(const Case& test_case);

// "" when the outcome matches the case, else a readable report of every difference.
std::string compare_outcome(const Case& test_case, const Outcome& outcome);

// Parses a case file and runs each of its runs in a fresh folder of its own:
// "" when every run passes, else a report naming each failing run.
std::string run_case_file(const std::string& path);

// A readable comparison of two byte strings: lines for text, hex for binary.
std::string describe_difference(const std::string& what, const std::string& expected,
                                const std::string& actual);

} // namespace e2e
