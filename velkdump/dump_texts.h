#pragma once

// Every text velkdump prints of its own. Errors about one file begin with the
// file's name, like the loader's, and are printed after "velkdump: ".

inline constexpr char kUsage[] =
    "usage: velkdump [-h] [--version] [--preview [--color=WHEN] | --html] [-o FILE] [--] "
    "[FILE]...\n"
    "Prints compiled message, menu and color files as one resource script that\n"
    "velkrc -c compiles back into the same files, byte for byte. A FILE of -,\n"
    "or no FILE at all, is read from standard input.\n"
    "  -h, --help         print this help and exit\n"
    "      --version      print the version and exit\n"
    "  -o, --output=FILE  write the script to FILE instead of standard output\n"
    "      --preview      show the files instead: colours as swatches, menus as boxes\n"
    "      --color=WHEN   swatches in colour: auto (on a terminal), always, never\n"
    "      --html         write one HTML page that shows the files instead\n"
    "  --                 end the options: every later argument is a FILE\n";
inline constexpr char kErrUnknownOption[] = "velkdump: unknown option '%s'\n";
inline constexpr char kErrUnknownLetter[] = "velkdump: unknown option '-%c'\n";
inline constexpr char kErrNeedsArgument[] = "velkdump: option '%s' needs %s\n";
inline constexpr char kErrTakesNoArgument[] = "velkdump: option '--%s' takes no argument\n";
inline constexpr char kErrTwoModes[] = "velkdump: --preview and --html cannot be given together\n";
inline constexpr char kErrColorChoice[] =
    "velkdump: unknown colour choice '%s' (auto, always or never)\n";
inline constexpr char kErrFileLine[] = "velkdump: %s\n";
inline constexpr char kErrCantOpenOutput[] = "velkdump: can't open the output %s: %s\n";
inline constexpr char kErrCantWrite[] = "velkdump: can't write the output: %s\n";
inline constexpr char kErrOutputIsBadInput[] =
    "velkdump: the output %s is a file that could not be printed: left as it was\n";

// What a file read from standard input is called in error lines, and the
// name its output statement gives it, by kind.
inline constexpr char kStdinName[] = "(standard input)";
inline constexpr char kStdinMessageFile[] = "stdin.msg";
inline constexpr char kStdinMenuFile[] = "stdin.mnu";
inline constexpr char kStdinColorFile[] = "stdin.col";

// Before the entry of a first record whose number the file cannot tell; the
// numbers it may have had follow.
inline constexpr char kUnsureNumberComment[] =
    "/* the file cannot tell this entry's number; it may have been ";

// Files that load but that no script compiles back to the same bytes.
inline constexpr char kErrNameNotWord[] =
    "%s: its name %s cannot stand as the bare word after output";
inline constexpr char kErrFewSlots[] =
    "%s: %u slots; velkrc writes at least 2 (a highest number of 1 or more)";
inline constexpr char kErrManySlots[] =
    "%s: %u slots; velkrc writes at most %u (a highest number of at most %u)";
inline constexpr char kErrNoRecords[] = "%s: the data area holds no record; velkrc writes no "
                                        "such file";
inline constexpr char kErrSharedRecord[] =
    "%s: slots %u and %u point at the same record; velkrc gives every entry a record of its own";
inline constexpr char kErrOrphanRecord[] =
    "%s: no slot points at the record at data offset %u; velkrc writes none such";
inline constexpr char kErrLongMessage[] =
    "%s: message %u has a text of %zu bytes; a quoted text keeps at most %zu";
