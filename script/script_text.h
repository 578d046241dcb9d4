#pragma once
#include <string>
#include <string_view>

// Writing texts and words into a resource script so that the script reader
// hands them back unchanged.

// Appends `text` in double quotes. The quote, the backslash, every control
// byte and every byte from 128 up are escaped, and a '/' that a '*' follows
// is written as an escape, since a comment would open there even in a string.
void append_quoted(std::string& script, std::string_view text);

// Appends a blank and the number in decimal.
void append_number(std::string& script, long number);

// The file name as velkrc will read it back after `output`: lower case. False
// when the name cannot be one bare word (it must begin with a letter, hold no
// blank, control byte or comment opener, and be no keyword).
bool output_word(std::string_view name, std::string& word);

// The last component of a path: what velkrc, run in the script's folder, names.
std::string_view base_name(std::string_view path);
