#pragma once
#include <cstdint>

#include "script/error_count.h"
#include "script/source_file.h"

// Process-wide: 0 at start, raised by each -l and never cleared. The message
// and menu sections only report their highest number while it is nonzero.
extern int16_t largest_mode;

// Compiles one whole script from its first character; returns the error total.
ErrorCount compile_script(SourceFile& src);

// Section compilers, called right after their section keyword has been read.
// Each reads its body up to and including its closing `end` pair.
ErrorCount compile_messages(SourceFile& src);
ErrorCount compile_menus(SourceFile& src);
ErrorCount compile_colors(SourceFile& src);
