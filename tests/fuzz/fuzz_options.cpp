// The option scanner on arbitrary argument lists: the fuzz bytes, split at NUL
// bytes, are the arguments behind the program's name. The first byte picks the
// option letters. Each call must take the scan forward, and its results and
// the scanner's pointers must stay within what the arguments allow.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/options.h"
#include "tests/fuzz/quiet_console.h"

namespace {

constexpr const char* kLetterSets[] = {
    "c:l:d:hH?v", // the driver's
    "c:l:d:hH?v$", "ab:$", ":a::", "$:x", "::", "", "a:b:c:",
};
constexpr size_t kLetterSetCount = sizeof kLetterSets / sizeof kLetterSets[0];
constexpr size_t kMaxArguments = 4000; // longer lists only slow the search down

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "fuzz_options: %s\n", what);
    std::abort();
}

bool points_into(const char* p, const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (p >= arg.c_str() && p <= arg.c_str() + arg.size()) return true;
    }
    return false;
}

bool is_result(int16_t result, const char* letters) {
    if (result == -1 || result == '?' || result == 0) return true;
    if (result < 0 || result > 255) return false;
    return std::strchr(letters, static_cast<char>(result)) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* letters = kLetterSets[data[0] % kLetterSetCount];
    std::vector<std::string> args{"velkrc"};
    std::string current;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] != 0) {
            current.push_back(static_cast<char>(data[i]));
        } else {
            args.push_back(current);
            current.clear();
        }
    }
    if (size > 1) args.push_back(current);
    if (args.size() > kMaxArguments) return -1;

    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    const auto argc = static_cast<int32_t>(args.size());

    reset_options();
    // Every call takes at least one character or one argument.
    const size_t bound = size + args.size() + 2;
    size_t calls = 0;
    for (;;) {
        const int32_t index_before = option_scanner.option_index;
        const int16_t result = get_option(argc, argv.data(), letters);
        if (++calls > bound) finding("the scan does not end");
        if (!is_result(result, letters)) finding("result is no option letter");
        if (option_scanner.option_index < index_before) finding("option index went back");
        if (option_scanner.option_index > argc) finding("option index past the argument count");
        if (option_scanner.option_argument != nullptr &&
            !points_into(option_scanner.option_argument, args)) {
            finding("option argument points outside the arguments");
        }
        if (option_scanner.option_cluster != nullptr &&
            !points_into(option_scanner.option_cluster, args)) {
            finding("option cluster points outside the arguments");
        }
        if (result == -1) break;
    }
    // Once the arguments have run out, every further call gives -1 as well.
    if (option_scanner.option_index >= argc && get_option(argc, argv.data(), letters) != -1) {
        finding("a call after the end gave an option");
    }
    return 0;
}
