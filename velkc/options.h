#pragma once
#include "cli/cli.h" // ColorChoice, kStatusWrongCommandLine

// velkc's command line: GNU-style options, then the scripts.
enum class DiagnosticForm { GNU, CLASSIC, SARIF };

struct VelkcOptions {
    const char* output_dir; // nullptr: the current folder, where names are not checked
    bool check;
    bool list_outputs;
    bool stats;
    bool highest;
    bool warnings_as_errors;
    bool help;
    bool version;
    DiagnosticForm diagnostics;
    ColorChoice color;
    const char* sarif_output; // --sarif-output's FILE, or nullptr
    int max_errors;   // errors of a script reported before the rest is given up; 0: no limit
    int first_script; // index in argv of the first script; argc when there is none
};

// Reads the options of argv, which it may reorder so that the scripts come
// last. 0 when they are sound; else kStatusWrongCommandLine after reporting.
int parse_velkc_options(int argc, char** argv, VelkcOptions& options);

void print_velkc_help();
void print_velkc_version();
