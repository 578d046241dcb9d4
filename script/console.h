#pragma once
#include <cstdio>

// The two streams every subsystem prints on: diagnostics on `err`, reports on
// `out`. The program leaves them at stderr and stdout; tests and fuzz targets
// point them at files of their own so that the compiler can run in-process.
struct Console {
    std::FILE* out;
    std::FILE* err;
};

Console& console();
