#include "driver/options.h"

#include <cstdio>

#include "driver/diagnostics.h"
#include "script/console.h"

OptionScanner option_scanner{0, nullptr, nullptr};

void reset_options() {
    option_scanner = OptionScanner{0, nullptr, nullptr};
}

namespace {

constexpr int16_t kEndOfOptions = -1;
constexpr int16_t kOptionError = '?';
constexpr int16_t kNonOption = '$';

// The entry of `ch` in the letters: the first equal byte. The terminator takes
// part, so 0 is always found.
const char* find_letter(const char* option_letters, char ch) {
    const char* entry = option_letters;
    while (*entry != ch && *entry != '\0')
        ++entry;
    return *entry == ch ? entry : nullptr;
}

bool takes_argument(const char* entry) {
    return *entry != '\0' && entry[1] == ':';
}

bool cluster_open(const OptionScanner& scan) {
    return scan.option_cluster != nullptr && *scan.option_cluster != '\0';
}

// Moves on to the next argument; false when none is left. The index stops at
// the argument count, so calls after the end never wrap it.
bool advance_argument(OptionScanner& scan, int32_t argc) {
    if (scan.option_index < argc) ++scan.option_index;
    return scan.option_index < argc;
}

void print_option_error(const char* message, char ch) {
    const char tail[2] = {static_cast<char>(ch), '\n'};
    console_print(ConsoleStream::ERR, message);
    console_write(ConsoleStream::ERR, tail, sizeof tail);
}

// Opens the cluster of the next argument, or ends the scan there.
// Returns 0 when a cluster is open, else the result of the call.
int16_t open_cluster(OptionScanner& scan, int32_t argc, const char* const* argv,
                     const char* option_letters) {
    if (!advance_argument(scan, argc)) return kEndOfOptions;
    const char* arg = argv[scan.option_index];
    if (arg[0] == '-') {
        scan.option_cluster = arg + 1;
        return 0;
    }
    scan.option_argument = arg;
    scan.option_cluster = nullptr;
    return find_letter(option_letters, '$') != nullptr ? kNonOption : kEndOfOptions;
}

// The option's argument: the rest of its cluster, or else the next argument.
int16_t take_argument(OptionScanner& scan, int32_t argc, const char* const* argv, char ch) {
    if (cluster_open(scan)) {
        scan.option_argument = scan.option_cluster;
    } else if (advance_argument(scan, argc)) {
        scan.option_argument = argv[scan.option_index];
    } else {
        scan.option_cluster = nullptr;
        print_option_error(kMsgNeedsArgument, ch);
        return kOptionError;
    }
    scan.option_cluster = nullptr;
    return static_cast<unsigned char>(ch);
}

} // namespace

int16_t get_option(int32_t argc, const char* const* argv, const char* option_letters) {
    OptionScanner& scan = option_scanner;
    if (!cluster_open(scan)) {
        const int16_t ended = open_cluster(scan, argc, argv, option_letters);
        if (ended != 0) return ended;
    }
    const char ch = *scan.option_cluster++;
    // A lone "-" yields the terminator; never step past it.
    if (ch == '\0') scan.option_cluster = nullptr;
    const char* entry = find_letter(option_letters, ch);
    if (entry == nullptr) {
        print_option_error(kMsgIllegalOption, ch);
        return kOptionError;
    }
    if (takes_argument(entry)) return take_argument(scan, argc, argv, ch);
    return static_cast<unsigned char>(ch);
}
