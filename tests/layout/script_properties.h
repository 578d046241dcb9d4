#pragma once
#include <string>

// What must hold for every script without an error once it is laid out: it
// compiles to the same bytes in every output file with the same warnings in
// the same order, laying it out again changes nothing, it holds the same
// comments, and its symbols are the same bytes in the same order (keywords
// compared in lower case). No GoogleTest here: the fuzz target checks the same.
//
// "" when they hold or the script has an error; else what broke. `checked`,
// when given, tells whether the script was free of errors and so checked.
std::string layout_property_failure(const std::string& script, bool* checked = nullptr);
