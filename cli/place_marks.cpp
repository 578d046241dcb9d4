#include <cstdint>
#include <cstring>

#include "cli/cli.h"
#include "script/display_width.h"

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080u;

// Marks for the characters of line[from, to): blanks (tabs copied) before the
// symbol, a caret and tildes under it, as many as the characters take
// columns on a terminal. Before the symbol, a character that runs past `to`
// is left out and `from` set to its start, so that a place inside a character
// is shown under it; under the symbol it is taken whole.
int put_marks(char* marks, const char* line, int length, int& from, int to, bool symbol) {
    int used = 0;
    if (!symbol) {
        // ASCII takes a column a byte: a run of it is blanked in one stretch,
        // eight bytes checked at a time, so that a long line costs no call a byte.
        int run = from;
        uint64_t word = 0;
        while (run + 8 <= to && (std::memcpy(&word, line + run, 8), word & kHighBits) == 0)
            run += 8;
        while (run < to && static_cast<unsigned char>(line[run]) < 0x80)
            ++run;
        std::memset(marks, ' ', static_cast<size_t>(run - from));
        for (const char* tab = static_cast<const char*>(
                 std::memchr(line + from, '\t', static_cast<size_t>(run - from)));
             tab != nullptr; tab = static_cast<const char*>(std::memchr(
                                 tab + 1, '\t', static_cast<size_t>(line + run - tab - 1))))
            marks[tab - (line + from)] = '\t';
        used = run - from;
        from = run;
    }
    for (int i = from; i < to;) {
        int size = 1;
        int columns = character_columns(line + i, length - i, size);
        if (i + size > to && !symbol) {
            from = i;
            break;
        }
        const char blank = line[i] == '\t' ? '\t' : ' ';
        if (symbol && used == 0 && columns == 0) columns = 1;
        for (int k = 0; k < columns; ++k) {
            const char mark = !symbol ? blank : used == 0 ? '^' : '~';
            marks[used++] = mark;
        }
        i += size;
        if (!symbol) from = i;
    }
    return used;
}

} // namespace

int cli_shown_line_length(const char* line, int length) {
    const void* stop = std::memchr(line, 26, static_cast<size_t>(length));
    if (stop != nullptr) length = static_cast<int>(static_cast<const char*>(stop) - line);
    if (length > 0 && line[length - 1] == '\r') --length;
    return length;
}

int cli_place_marks(const char* line, int length, int64_t column, int64_t end_column, char* marks,
                    int& caret) {
    if (column < 1 || column > length + 1) return 0;
    int start = 0;
    caret = put_marks(marks, line, length, start, static_cast<int>(column - 1), false);
    int last = static_cast<int>(column);
    if (end_column > column) last = static_cast<int>(end_column < length ? end_column : length);
    int used = start < length ? put_marks(marks + caret, line, length, start, last, true) : 0;
    if (used == 0) marks[caret + used++] = '^';
    return caret + used;
}
