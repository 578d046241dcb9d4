#pragma once

// Every text the command line prints, in one place. A text without a trailing
// newline is printed without one on purpose: whatever comes next continues on
// the same line.

// Option scanner: each is followed by the offending character and a newline.
inline constexpr char kMsgIllegalOption[] = "Illegal option -";
inline constexpr char kMsgNeedsArgument[] = "Option needs an argument -";

// Driver.
// Followed by the script's name, and no newline.
inline constexpr char kMsgCantOpenScript[] = "Can't open ";
inline constexpr char kMsgDumpReply[] = "I can not dump files yet";
inline constexpr char kUsageText[] = "usage:\n"
                                     "   velkrc -v [-l file] [-c file] [-d file]\n"
                                     "where:\n"
                                     "   -l file = finds the largest msg or mnu number.\n"
                                     "   -c file = compiles file.\n"
                                     "   -d file = dumps a compiled file.";
