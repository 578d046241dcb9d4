#pragma once
#include <cstdint>
#include <vector>

// What a compile run knew when it left a file behind.
struct RunFacts {
    bool largest_mode; // the run was under -l: message and menu sections write nothing
    bool quiet;        // the run printed no diagnostic at all
};

// Checks an output file against the shapes the compiler may leave: a complete
// message, menu or color file, or one of the documented remains of a failed
// section. Returns null when the bytes fit, else what is wrong with them.
const char* output_shape_fault(const std::vector<uint8_t>& bytes, RunFacts facts);
