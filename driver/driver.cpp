#include "driver/driver.h"

#include <cstdint>
#include <cstdio>

#include "compiler/compile_script.h"
#include "driver/diagnostics.h"
#include "driver/options.h"
#include "script/console.h"
#include "script/source_file.h"

namespace {

constexpr char kOptionLetters[] = "c:l:d:hH?v";

constexpr int kStatusDone = 0;
constexpr int kStatusUsage = 1;

// The usage text; the caller returns kStatusUsage and handles no more options.
void print_usage() {
    console_print(ConsoleStream::ERR, kUsageText);
}

// The answer to -d: the file is opened but never read.
void dump_file(SourceFile&) {
    console_print(ConsoleStream::OUT, kMsgDumpReply);
}

// Opens the script named by the current option argument; reports a failure.
bool open_script(SourceFile& src) {
    src.name = option_scanner.option_argument;
    open_source(src);
    if (src.open_failed == 0) return true;
    // No newline: a second failure continues on the same line.
    console_print(ConsoleStream::ERR, kMsgCantOpenScript);
    console_print(ConsoleStream::ERR, src.name);
    return false;
}

void compile_named_script(SourceFile& src) {
    if (!open_script(src)) return;
    compile_script(src);
    close_source(src);
}

void dump_named_file(SourceFile& src) {
    if (!open_script(src)) return;
    dump_file(src);
    close_source(src);
}

int finish(int status) {
    console_flush();
    return status;
}

} // namespace

int velkrc_main(int argc, char** argv) {
    reset_options();
    largest_mode = 0;
    static SourceFile src{}; // holds a stream buffer: too large for the stack of a fuzz target
    for (;;) {
        switch (get_option(argc, argv, kOptionLetters)) {
        case -1: return finish(kStatusDone);
        case 'l':
            // Raised before the open, and never cleared: every later script is scanned too.
            largest_mode =
                static_cast<int16_t>(largest_mode < INT16_MAX ? largest_mode + 1 : largest_mode);
            compile_named_script(src);
            break;
        case 'c': compile_named_script(src); break;
        case 'd': dump_named_file(src); break;
        case 'v': break;
        default: print_usage(); return finish(kStatusUsage);
        }
    }
}
