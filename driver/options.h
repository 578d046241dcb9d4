#pragma once
#include <cstdint>

// Where the option scanner stands in the argument list between calls. The
// program has one scanner, so the record is process-wide; `reset_options`
// puts it back to its start state for the next in-process run.
struct OptionScanner {
    int32_t option_index;        // last argument taken; 0 before the first call
    const char* option_cluster;  // next unread character of an open "-" cluster, or null
    const char* option_argument; // the last option argument or non-option argument, or null
};

extern OptionScanner option_scanner;

void reset_options();

// Returns the next option character of argv, '?' after printing an error,
// '$' for a non-option argument when `option_letters` lists '$', or -1 at the
// end of the options. A letter followed by ':' in `option_letters` takes an
// argument, left in option_scanner.option_argument.
// Arguments are counted in 32 bits, so every argument the platform passes is reached.
int16_t get_option(int32_t argc, const char* const* argv, const char* option_letters);
