#pragma once
#include <cstdint>

#include "compiler/compile_script.h"
#include "compiler/indexed_file.h"
#include "script/error_count.h"
#include "script/source_file.h"

// Reads one menu entry and returns its number, or a negative value for a
// malformed entry, a symbol that begins no entry, the closing `end` `menu`,
// or the end of input. The counting pass and the largest-mode scan use it.
int16_t scan_menu_entry(SourceFile& src);

// The counting pass: highest menu number, or -1. A lone number 0 passes here
// (after the rewind) and is rejected by the section.
int16_t count_menus(SourceFile& src, IndexedFile& file);

// Largest mode: prints the highest menu number, or that the head is missing.
void report_highest_menus(SourceFile& src);
void report_highest_menus(SourceFile& src, SectionRun& run);

// Reads `output` and the menu file's name into `name`; on an error prints
// that the section is abandoned and returns the count of both reads.
ErrorCount read_menu_head(SourceFile& src, char* name, int capacity);
