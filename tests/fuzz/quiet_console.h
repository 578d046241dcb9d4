#pragma once
#include <cstddef>

// Points the program's report stream at /dev/null and its diagnostics at a
// sink that only counts bytes, so that a fuzz target runs the compiler
// in-process without printing. Both streams are opened once, at the first call.
void silence_console();

// Bytes written to the diagnostics stream since the last call of reset.
size_t diagnostic_bytes();
void reset_diagnostic_bytes();
