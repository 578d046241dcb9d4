#pragma once
#include <vector>

#include "cli/cli.h" // kStatusWrongCommandLine
#include "layout/layout.h"

struct VelkfmtOptions {
    bool in_place;
    bool check;
    bool diff;
    bool help;
    bool version;
    std::vector<LineRange> lines; // empty: every line
    int first_file;               // index in argv of the first FILE; argc when none
};

// 0, or kStatusWrongCommandLine after the report on the error stream.
int parse_velkfmt_options(int argc, char** argv, VelkfmtOptions& options);
void print_velkfmt_help();
void print_velkfmt_version();
