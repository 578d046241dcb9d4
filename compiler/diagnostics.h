#pragma once

// Every text the script compiler prints, in one place. A text without a
// trailing newline is printed without one on purpose: whatever comes next
// continues on the same line.

// Script frame.
inline constexpr char kMsgUnknownString[] = "Unknown string on line %d\n";
inline constexpr char kMsgTooManyErrors[] = "Too many errors, aborting\n";

// Indexed files (message and menu sections).
inline constexpr char kMsgCantOpenFile[] = "Can't open %s\n";
inline constexpr char kMsgCantOpenTemp[] = "Can't open temporary data file\n";
inline constexpr char kMsgIndexError[] = "Index number or syntax error\n";
inline constexpr char kMsgCantWrite[] = "Can't write %s\n";
inline constexpr char kMsgCantWriteTemp[] = "Can't write temporary data file\n";
inline constexpr char kMsgNumberTooHigh[] = "Index number %d too high on line %d\n";
inline constexpr char kMsgNumberOutOfRange[] = "Index number %d out of range on line %d\n";
inline constexpr char kMsgDataAreaFull[] = "Data area of %s full on line %d\n";

// Message section.
inline constexpr char kMsgMessageAborted[] = "Message file processing aborted\n";
inline constexpr char kMsgMessageDuplicated[] = "message number duplicated on line %d\n";
inline constexpr char kMsgHighestMessage[] = "Highest message number is %d\n";

// Menu section.
inline constexpr char kMsgMenuAborted[] = "Menu file processing aborted\n";
inline constexpr char kMsgMenuDuplicated[] = "menu number duplicated on line %d\n";
inline constexpr char kMsgConfused[] = "I am confused\n";
inline constexpr char kMsgEndExpected[] = "end expected";
inline constexpr char kMsgHighestMenu[] = "Highest menu number is %d\n";
inline constexpr char kMsgMenuTextTooLong[] = "menu text too long on line %d\n";
inline constexpr char kMsgMenuTooManyItems[] = "menu %d has too many items on line %d\n";

// Color section.
inline constexpr char kMsgColorAborted[] = "Color file processing aborted\n";
inline constexpr char kMsgColorCountError[] = "Error counting color values\n";
inline constexpr char kMsgColorNoSymbol[] = "Error in color string. Unable to read symbol.\n";
inline constexpr char kMsgColorNoRgbType[] = "Error in color string. RGB type not specified\n";
// A section whose statements of one kind would not fit the header's signed 16-bit count.
inline constexpr char kMsgColorTooMany[] = "Too many color statements on line %d\n";
inline constexpr char kMsgVelkcolTooMany[] = "Too many velkcol statements on line %d\n";
