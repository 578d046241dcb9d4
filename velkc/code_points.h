#pragma once
#include <cstdint>

// Columns in Unicode code points, for readers that count characters where
// velkc's reports count bytes. A script is read as UTF-8; a byte that is no
// part of a well-formed sequence counts as one character of its own.

// The last column found, so that reports along one line read it once.
struct ColumnCache {
    int fd; // -1: nothing cached
    int64_t line_offset;
    int64_t offset; // the first byte of the character found
    int64_t column; // its column
    int64_t length; // its bytes
};

struct CharColumn {
    int64_t column; // the column, from 1, of the character that holds the byte
    int64_t first;  // the offset of that character's first byte
    int64_t length; // its bytes; 0 when the byte lies at or past the end of the file
};

void start_column_cache(ColumnCache& cache);
// The character of the file `fd` that holds the byte at `offset`, on a line
// that begins at `line_offset`.
CharColumn code_point_column(ColumnCache& cache, int fd, int64_t line_offset, int64_t offset);
