#pragma once
#include <cstdio>

// The whole program but main(): reads the files named on the command line,
// prints one script holding a section for every file it can decode on `out`
// (or the file of -o), an error line for every other file on `err`, and
// returns the exit status: 0 when all files were decoded and the script was
// written, 1 when some file was not or the script could not be written, 2 for
// a wrong command line. `in` is read for a FILE of -.
int run_velkdump(int argc, const char* const* argv, std::FILE* in, std::FILE* out, std::FILE* err);
