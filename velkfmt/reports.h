#pragma once
#include <string_view>

#include "layout/layout.h"

// The reports of a script with an error, as velkc prints them: one line
//   app.rc:4:3: error: message number 1 is used twice; the section ends here
// then the source line and a caret under the column, a tilde under the rest
// of the symbol; a report about no place names the program.
void print_reports(const char* name, std::string_view text, const ScriptPieces& pieces);

// "velkfmt: error: TEXT\n" on the error stream.
void print_velkfmt_error(const char* text);
