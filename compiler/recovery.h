#pragma once
#include "compiler/compile_script.h"
#include "script/source_file.h"
#include "script/symbol.h"

// What the section compilers share when a compile recovers after a fault
// (CompileOptions::recover).

// Reads `output` and the file name into `sym`. False after one report when
// either is missing: the section cannot start, and the frame passes over it.
bool read_output_line(SourceFile& src, Symbol& sym, SectionRun& run);

// The widths a number is cut to in a file.
enum class StoredWidth : int16_t { BYTE, WORD };

// Warns when the number in `sym`, as written, does not fit `width`, saying what is stored.
void warn_if_cut(const SourceFile& src, const Symbol& sym, StoredWidth width);
