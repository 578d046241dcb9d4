#pragma once
#include <cstdio>

// The whole program but main(): prints one script holding a section for every
// file it can decode on `out`, an error line for every other file on `err`, and
// returns the exit status: 0 when all files were decoded, 1 when some were
// not, 2 for a wrong command line.
int run_velkdump(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
