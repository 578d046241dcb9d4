#pragma once

// Every text velkdump prints of its own. Errors about one file begin with the
// file's name, like the loader's, and are printed after "velkdump: ".

inline constexpr char kUsage[] =
    "usage: velkdump [-h] FILE...\n"
    "Prints compiled message, menu and color files as one resource script that\n"
    "velkrc -c compiles back into the same files, byte for byte.\n"
    "  -h  print this help and exit\n";
inline constexpr char kErrUnknownOption[] = "velkdump: unknown option %s\n";
inline constexpr char kErrNoFiles[] = "velkdump: no files named\n";
inline constexpr char kErrFileLine[] = "velkdump: %s\n";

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
