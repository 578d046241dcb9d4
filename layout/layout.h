#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/symbol.h"

// The one layout of a script: frame and section heads at column 0, what is
// inside a section two spaces in, a main menu's items four, one entry or
// statement a line, keywords in lower case, and every other byte of every
// symbol and comment as it was written. Used by velkfmt and velkls alike.
//
// The layout reads the script with the compiler's own reader and compiler:
// the reader tells it each symbol and each comment with its byte offsets, and
// each character the scanner skipped, so that the layout only moves blanks
// and line ends between them.

// What the layout places, in script order.
enum class PieceKind : uint8_t {
    SYMBOL,
    COMMENT, // between symbols; a comment inside a symbol is part of its bytes
    STRAY,   // a character the scanner reported and skipped
};

// Offsets are 32 bits wide, so that a piece takes 16 bytes: the layout takes
// scripts of up to kLayoutTextMax bytes.
struct Piece {
    int32_t first;   // offset of its first byte
    int32_t last;    // offset of its last byte
    int32_t lost;    // a byte behind a number that ended it and was dropped, else -1
    SymbolType type; // SYMBOL
    PieceKind kind;
    bool broken; // a string cut off by a line feed: the rest of its line is its own
};

inline constexpr int64_t kLayoutTextMax = INT32_MAX - 1;

// One report of the compile, with what a driver needs to print it.
struct LayoutReport {
    int16_t severity; // a ReportSeverity
    bool known;       // false for a report about no place
    int32_t line, column;
    int64_t line_offset; // offset of its line's first byte
    int64_t end_column;  // column of its last byte on the same line, else 0
    std::string text;    // the clearer text
};

struct ScriptPieces {
    std::vector<Piece> pieces;         // up to and including the frame's final `end`
    std::vector<int64_t> inner;        // first and last offsets of comments inside symbols
    std::vector<LayoutReport> reports; // each fault once, in the order made
    int32_t errors;                    // error reports and the compile's own count
    int64_t tail;                      // offset behind the final `end`; -1 without one
};

// Compiles `text`, writing nothing, and gathers its pieces and reports.
// `fd`, when not -1, is a descriptor that can seek and holds exactly `text`
// (the file it was read from): the compile reads it again from its start,
// through a copy of the descriptor. Else `text` is copied into an anonymous
// file first. False when the compile could not run at all (no temporary
// file), `text` is longer than kLayoutTextMax, or what it read does not fit
// `text`; a script with an error gives
// true with `errors` above 0.
bool read_pieces(std::string_view text, const char* name, ScriptPieces& out, int fd = -1);

// Lines A to B, from 1, as `--lines` names them.
struct LineRange {
    int64_t first;
    int64_t last;
};

// The text laid out. Only for a script without errors. With `ranges`, only
// the statements that touch one of them change; the rest keep their bytes.
std::string lay_out(std::string_view text, const ScriptPieces& pieces,
                    const std::vector<LineRange>* ranges = nullptr);

// The same handed to `take` a stretch at a time, in order, without holding it whole.
struct LayoutSink {
    void (*take)(void* state, const char* bytes, size_t size);
    void* state;
};
void lay_out(std::string_view text, const ScriptPieces& pieces,
             const std::vector<LineRange>* ranges, const LayoutSink& sink);

enum class FormatStatus { FORMATTED, HAS_ERRORS, NOT_READ };

// read_pieces and lay_out together.
FormatStatus format_script(std::string_view text, const char* name, std::string& out,
                           ScriptPieces& pieces, const std::vector<LineRange>* ranges = nullptr,
                           int fd = -1);

// Line differences, for a unified diff and for an editor's edits: lines of
// `before` from `first`, `count` of them, are replaced by `lines` lines of
// `after` from `after_first`. Lines count from 0 and keep their line ends.
struct LineChange {
    int64_t first;
    int64_t count;
    int64_t after_first;
    int64_t lines;
};

std::vector<std::string_view> split_lines(std::string_view text);
std::vector<LineChange> line_changes(const std::vector<std::string_view>& before,
                                     const std::vector<std::string_view>& after);
// A unified diff with three lines of context, "" when the texts are equal.
std::string unified_diff(std::string_view before, std::string_view after, const std::string& name);
