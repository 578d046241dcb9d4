#pragma once

// The one table of reports the reader and the compiler make. Each row:
//   X(ID, SEVERITY, CLASSIC_ERR, CLASSIC_OUT, CLEARER)
// ID         the report's name (ReportId::ID; also its code for an editor)
// SEVERITY   ERROR when the report counts an error in the section's count,
//            WARNING when it counts none (the scanner's reports, and the
//            mismatches that are reported and read on), NOTE for a report that
//            follows errors already counted, RESULT for what a section prints
//            as its result rather than as a fault
// CLASSIC_ERR the bytes velkrc prints on the error stream, or nullptr
// CLASSIC_OUT the bytes velkrc then prints on the output stream, or nullptr
// CLEARER    one line without a place and without a newline, for sinks that
//            say the place themselves
//
// Texts are formats over the report's arguments (report.h), taken in order by
// the classic texts; the clearer text picks them by number (%2$d). Besides
// %d %i %u %c %s and %%, a format may use:
//   %P  a symbol type argument as the expected-symbol line prints it: " NAME ",
//       or nothing for a type without a printed name
//   %F  a symbol argument as the "Symbol is" line prints it (" NUM -5")
//   %T  a symbol type argument in words ("a number", "'begin'")
//   %Y  a symbol argument in words ("the word 'colour'")
//   %C  a character argument in words ("'#'", "byte 0x01")
// A classic text without a newline is continued by whatever is printed next.
#define VELK_REPORTS(X)                                                                            \
    /* Scanner. Arguments: the character, the line. */                                             \
    X(UNKNOWN_CHAR, WARNING, "Do not know what to do with %c on line %i\n", nullptr,               \
      "%1$C cannot begin a symbol; it is skipped")                                                 \
    /* The line. The place is the string's opening quote. */                                       \
    X(STRING_NEWLINE, WARNING, "Carriage return in string on line %d\n", nullptr,                  \
      "missing closing quote: a line feed ends this string")                                       \
    /* Expectation. No arguments. */                                                               \
    X(UNEXPECTED_END, ERROR, "Unexpected file problem\n", nullptr, "unexpected end of input")      \
    /* The expected type, the line, the symbol found. */                                           \
    X(EXPECTED_SYMBOL, ERROR, "Expected symbol is%Pon line %d\n", nullptr,                         \
      "expected %1$T, found %3$Y")                                                                 \
    /* The same, where a message's text is not a string: its text is stored. */                    \
    X(EXPECTED_TEXT, WARNING, "Expected symbol is%Pon line %d\n", nullptr,                         \
      "expected %1$T, found %3$Y; its text is stored as the message")                              \
    /* The same, where a color value is not a number: the last number stands in. */                \
    X(EXPECTED_VALUE, WARNING, "Expected symbol is%Pon line %d\n", nullptr,                        \
      "expected %1$T, found %3$Y; the last number read is taken in its place")                     \
    /* Script frame. The line, the symbol found. */                                                \
    X(UNKNOWN_SECTION, ERROR, "Unknown string on line %d\n", "Symbol is%2$F\n",                    \
      "%2$Y names no section: expected 'message', 'menu' or 'color'")                              \
    /* The limit. */                                                                               \
    X(TOO_MANY_ERRORS, NOTE, "Too many errors, aborting\n", nullptr,                               \
      "more than %1$d errors: the rest of the script is not compiled")                             \
    /* Indexed files. The file's name. */                                                          \
    X(CANT_OPEN_OUTPUT, ERROR, "Can't open %s\n", nullptr, "cannot create the output file '%1$s'") \
    X(CANT_OPEN_TEMP, ERROR, "Can't open temporary data file\n", nullptr,                          \
      "cannot create the temporary data file")                                                     \
    X(INDEX_ERROR, ERROR, "Index number or syntax error\n", nullptr,                               \
      "the section has no entry numbered 1 or more")                                               \
    /* The file's name. */                                                                         \
    X(CANT_WRITE, ERROR, "Can't write %s\n", nullptr, "cannot write the output file '%1$s'")       \
    X(CANT_WRITE_TEMP, ERROR, "Can't write temporary data file\n", nullptr,                        \
      "cannot write the temporary data file")                                                      \
    /* The number, the line. */                                                                    \
    X(NUMBER_TOO_HIGH, ERROR, "Index number %d too high on line %d\n", nullptr,                    \
      "entry number %1$d is above 32766, the highest a file can index")                            \
    X(NUMBER_OUT_OF_RANGE, ERROR, "Index number %d out of range on line %d\n", nullptr,            \
      "entry number %1$d lies outside the index; the entry is not stored")                         \
    /* The file's name, the line. */                                                               \
    X(DATA_AREA_FULL, ERROR, "Data area of %s full on line %d\n", nullptr,                         \
      "the data area of '%1$s' is full: no record can begin past 65,535 bytes")                    \
    /* The file's name, the percentage and its tenths, the bytes used. Made by a driver. */        \
    X(DATA_AREA_NEARLY_FULL, WARNING, "Data area of %s %d.%d%% full (%d of 65535 bytes)\n",        \
      nullptr,                                                                                     \
      "'%1$s' uses %2$d.%3$d%% of the 65,535 data-area bytes it can address (%4$d bytes)")         \
    /* The output's path, the line of the section that named it first, and " of SCRIPT" when that  \
       was another script, else "". Made by a driver; velkrc has no words for it. */               \
    X(DUPLICATE_OUTPUT, WARNING, "Output %s is also written on line %d%s\n", nullptr,              \
      "'%1$s' is also written by the section on line %2$d%3$s; the later one is kept")             \
    /* Message section. */                                                                         \
    X(MESSAGE_ABORTED, NOTE, "Message file processing aborted\n", nullptr,                         \
      "message section abandoned: it must begin with 'output' and a file name")                    \
    /* The line, the number. */                                                                    \
    X(MESSAGE_DUPLICATED, ERROR, "message number duplicated on line %d\n", nullptr,                \
      "message number %2$d is used twice")                                                         \
    /* The highest number. */                                                                      \
    X(HIGHEST_MESSAGE, RESULT, nullptr, "Highest message number is %d\n",                          \
      "highest message number is %1$d")                                                            \
    /* Menu section. */                                                                            \
    X(MENU_ABORTED, NOTE, "Menu file processing aborted\n", nullptr,                               \
      "menu section abandoned: it must begin with 'output' and a file name")                       \
    /* The line, the number. */                                                                    \
    X(MENU_DUPLICATED, ERROR, "menu number duplicated on line %d\n", nullptr,                      \
      "menu number %2$d is used twice")                                                            \
    X(CONFUSED, NOTE, "I am confused\n", nullptr, "menu section abandoned after the errors above") \
    /* The symbol found. */                                                                        \
    X(END_EXPECTED, ERROR, "end expected", nullptr, "expected 'menuitem' or 'end', found %1$Y")    \
    /* The highest number. */                                                                      \
    X(HIGHEST_MENU, RESULT, nullptr, "Highest menu number is %d\n", "highest menu number is %1$d") \
    /* The line. */                                                                                \
    X(MENU_TEXT_TOO_LONG, ERROR, "menu text too long on line %d\n", nullptr,                       \
      "menu text longer than 254 characters; its first 254 are kept")                              \
    /* The menu's number, the line. */                                                             \
    X(MENU_TOO_MANY_ITEMS, ERROR, "menu %d has too many items on line %d\n", nullptr,              \
      "menu %1$d has more than 255 items; the rest are not stored")                                \
    /* Color section. */                                                                           \
    X(COLOR_ABORTED, NOTE, "Color file processing aborted\n", nullptr,                             \
      "color section abandoned: it must begin with 'output' and a file name")                      \
    X(COLOR_COUNT_ERROR, ERROR, "Error counting color values\n", nullptr,                          \
      "the color section could not be counted: a statement is malformed or 'end color' is "        \
      "missing")                                                                                   \
    X(COLOR_NO_SYMBOL, ERROR, "Error in color string. Unable to read symbol.\n", nullptr,          \
      "color statement cut short by the end of input")                                             \
    /* The symbol found. */                                                                        \
    X(COLOR_NO_RGB_TYPE, ERROR, "Error in color string. RGB type not specified\n", nullptr,        \
      "expected 'rgb', 'palettergb' or 'wincol', found %1$Y")                                      \
    /* The line. */                                                                                \
    X(COLOR_TOO_MANY, ERROR, "Too many color statements on line %d\n", nullptr,                    \
      "more than 32,767 color statements: the section is not written")                             \
    X(VELKCOL_TOO_MANY, ERROR, "Too many velkcol statements on line %d\n", nullptr,                \
      "more than 32,767 velkcol statements: the section is not written")                           \
    /* Made only by a compile that recovers after a fault: velkrc has no words for them. */        \
    /* The word, the keyword it misspells. */                                                      \
    X(MISSPELLED_KEYWORD, ERROR, nullptr, nullptr, "unknown word '%1$s'; did you mean '%2$s'?")    \
    /* The symbol found. */                                                                        \
    X(STRAY_ENTRY, ERROR, nullptr, nullptr, "%1$Y begins no entry")                                \
    X(STRAY_STATEMENT, ERROR, nullptr, nullptr,                                                    \
      "expected 'color', 'velkcol' or 'end', found %1$Y")                                          \
    /* The number as written, the field ("a byte", "16 bits"), the value stored. */                \
    X(VALUE_CUT, WARNING, nullptr, nullptr, "%1$s does not fit in %2$s: %3$d is stored")
