#pragma once
#include <vector>

#include "compiler/compile_listener.h"
#include "velkls/analysis.h"

// Builds the parts of a script (sections, entries, items, statements) and its
// symbols from what the section compilers tell their listener.
struct OutlineBuilder {
    Analysis* out;
    std::vector<Part> entries; // the current section's, told before the section
    std::vector<Part> items;   // the current main menu's, told before the menu
    // Only the entries around this offset get their texts (names, details,
    // hovers); the others keep their places and numbers. kWholeOutline: all.
    size_t focus = kWholeOutline;
};

CompileListener outline_listener(OutlineBuilder& builder);
