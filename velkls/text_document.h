#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One open document: its text and where its lines start, with the position
// arithmetic of the protocol. Lines end at LF, CR LF or a lone CR, as the
// protocol counts them; a character is a byte under UTF-8 and a UTF-16 code
// unit under UTF-16 (a byte that is not part of valid UTF-8 counts as one).

enum class PositionEncoding { Utf8, Utf16 };

struct Position {
    int64_t line;
    int64_t character;
};

struct TextDocument {
    std::string uri;
    int64_t version;
    std::string text;
    std::vector<size_t> line_starts; // byte offset of each line's first byte
};

void set_text(TextDocument& doc, std::string text);

// Byte offset of a position; a line past the end gives the text's end and a
// character past its line's end gives that line's end (before its line break).
size_t offset_of(const TextDocument& doc, Position pos, PositionEncoding encoding);
Position position_of(const TextDocument& doc, size_t offset, PositionEncoding encoding);
// The same, for offsets asked for in about the order of the text: `line` is
// where the last one was found, and is looked at first.
Position position_near(const TextDocument& doc, size_t offset, PositionEncoding encoding,
                       size_t& line);

// Does the position lie outside the document: a negative line or character,
// or a line past the last? (A character past its line's end is the line's
// end, as the protocol says.)
bool outside_document(const TextDocument& doc, Position pos);

// Replaces the bytes between two positions; `start` after `end` is taken as swapped.
// Positions outside the text are clamped as offset_of clamps them.
void replace_range(TextDocument& doc, Position start, Position end, const std::string& text,
                   PositionEncoding encoding);

// Replaces the bytes [from, to) in place; only the line starts around them are found again.
void replace_bytes(TextDocument& doc, size_t from, size_t to, const std::string& text);
