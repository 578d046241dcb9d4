#pragma once

// Every text the script reader prints, in one place. A text without a
// trailing newline is continued by whatever is printed after it.

// Scanner.
inline constexpr char kMsgUnknownChar[] = "Do not know what to do with %c on line %i\n";
inline constexpr char kMsgStringNewline[] = "Carriage return in string on line %d\n";

// Expectation.
inline constexpr char kMsgUnexpectedEnd[] = "Unexpected file problem\n";
inline constexpr char kMsgExpectedSymbol[] = "Expected symbol is";
inline constexpr char kMsgOnLine[] = "on line %d\n";

// Symbol printer.
inline constexpr char kMsgSymbolIs[] = "Symbol is";
inline constexpr char kFmtTypeName[] = " %s ";
inline constexpr char kFmtTypeValue[] = " %s %i";
inline constexpr char kFmtTypeText[] = " %s %s";
inline constexpr char kMsgEndOfLine[] = "\n";
