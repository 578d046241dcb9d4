// Compiles one script, given as bytes, with the whole program in-process: once
// under -c and once under -l. Whatever the bytes, each run must return, close
// every file it opened, leave no file but those the script names, and leave
// each output in a shape that its own header does not contradict. velkc then
// compiles it too: it must leave exactly velkrc -c's files when it exits 0,
// and nothing but the script when it exits 1.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "tests/fuzz/open_fds.h"
#include "tests/fuzz/output_names.h"
#include "tests/fuzz/output_shape.h"
#include "tests/fuzz/quiet_console.h"
#include "tests/fuzz/scratch_folder.h"
#include "velkc/velkc.h"

namespace {

// A bare word starts with a letter, so no script can name this file.
constexpr char kScript[] = "@in.rc";

[[noreturn]] void finding(const std::string& what, const std::string& name) {
    std::fprintf(stderr, "fuzz_compile: %s: %s\n", what.c_str(), name.c_str());
    leave_scratch_folder(); // libFuzzer writes the crashing input relative to it
    std::abort();
}

void run_compiler(const char* option) {
    char program[] = "velkrc";
    char opt[3] = {'-', option[0], '\0'};
    char script[sizeof kScript];
    std::copy(kScript, kScript + sizeof kScript, script);
    char* argv[] = {program, opt, script, nullptr};
    if (velkrc_main(3, argv) != 0) finding("exit status not 0", option);
}

void check_folder(const OutputNames& outputs, RunFacts facts) {
    for (const std::string& name : scratch_entries()) {
        if (name == kScript) continue;
        if (outputs.names.count(name) == 0) finding("file the script never named", name);
        if (const char* fault = output_shape_fault(read_scratch_file(name), facts)) {
            finding(fault, name);
        }
    }
}

void compile_once(const char* option, const OutputNames& outputs) {
    reset_diagnostic_bytes();
    const std::vector<int> fds_before = open_fds();
    run_compiler(option);
    if (open_fds() != fds_before) finding("file descriptor left open", option);
    check_folder(outputs, RunFacts{option[0] == 'l', diagnostic_bytes() == 0});
}

using Folder = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

Folder folder_contents() {
    Folder files;
    for (const std::string& name : scratch_entries())
        files.emplace_back(name, read_scratch_file(name));
    std::sort(files.begin(), files.end());
    return files;
}

void compile_with_velkc(const Folder& classic) {
    char program[] = "velkc";
    char end[] = "--";
    char script[sizeof kScript];
    std::copy(kScript, kScript + sizeof kScript, script);
    char* argv[] = {program, end, script, nullptr};
    const std::vector<int> fds_before = open_fds();
    const int status = velkc_main(3, argv);
    if (open_fds() != fds_before) finding("file descriptor left open", "velkc");
    const Folder after = folder_contents();
    if (status == 0 && after != classic) finding("velkc wrote other files than velkrc", "velkc");
    if (status == 1 && (after.size() != 1 || after[0].first != kScript))
        finding("velkc wrote files for a script that failed", "velkc");
    if (status != 0 && status != 1) finding("velkc exit status not 0 or 1", "velkc");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enter_scratch_folder();
    empty_scratch_folder();
    write_scratch_file(kScript, data, size);
    const OutputNames outputs = scan_output_names(kScript);
    // A name such as a/../../x would write outside the private folder.
    if (outputs.leaves_folder) {
        leave_scratch_folder();
        return -1;
    }
    compile_once("c", outputs);
    const Folder classic = folder_contents();
    empty_scratch_folder();
    write_scratch_file(kScript, data, size);
    compile_with_velkc(classic);
    empty_scratch_folder();
    write_scratch_file(kScript, data, size);
    compile_once("l", outputs);
    leave_scratch_folder();
    return 0;
}
