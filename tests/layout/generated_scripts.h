#pragma once
#include <cstdint>
#include <string>

// A script without errors drawn from `seed`: every section kind, comments in
// every place (inside symbols too), random blanks, line ends and blank lines,
// keywords in any case, long texts, odd numbers, and text behind the end.
std::string generated_script(uint32_t seed);
