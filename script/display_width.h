#pragma once

// How many terminal columns the character at the start of `bytes` takes,
// for placing a caret under a symbol of a source line: a UTF-8 sequence is
// one character, 2 columns for East Asian wide ones, 0 for combining marks;
// any other byte (ASCII, or a byte of a DOS code page) is one character of
// one column. Sets `size` to the character's length in bytes, at most
// `available` (which is at least 1).
int character_columns(const char* bytes, int available, int& size);
