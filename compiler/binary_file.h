#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "format/byte_order.h"

// A file read and written without translation, through a small cache of
// windows of the file held in memory. Seeking costs nothing; a write or read
// whose target lies in a window costs no system call, so index slots written
// in place one after another are gathered into a few large writes, and two
// regions written by turns (color and velkcol records) each keep a window.
// Windows start at multiples of their size, so they never overlap. Any
// failed write, flush or close is latched in `failed` and reported by
// close_file.
inline constexpr int32_t kBinaryFileWindow = 32768;
inline constexpr int kBinaryFileWindows = 2;

struct BinaryWindow {
    int64_t start;    // file offset of bytes[0]; -1 when the window holds nothing
    int32_t valid;    // bytes[0, valid) is an exact image of the file
    int32_t dirty_lo; // part of the window not yet on disk: [dirty_lo, dirty_hi)
    int32_t dirty_hi;
    bool loaded_whole; // all the disk held here was read: bytes behind `valid` are zeros
    unsigned char bytes[kBinaryFileWindow];
};

struct BinaryFile {
    int fd;            // -1 when closed
    bool failed;       // a write, flush or close went wrong
    int error;         // errno of the first failure, once `failed` is set
    int64_t position;  // where the next read or write happens
    int64_t disk_size; // bytes the file holds on disk
    int32_t current;   // the window used last; the other one goes first
    BinaryWindow windows[kBinaryFileWindows];
};

// Creates the file, or empties it when it exists ("w+b"). False on failure.
bool create_binary_file(BinaryFile& file, const char* name);
// An anonymous file, private to this process, gone once it is closed.
bool create_temp_file(BinaryFile& file);
// Takes over a descriptor opened elsewhere (-1 leaves the file closed).
void adopt_binary_file(BinaryFile& file, int fd);

inline bool is_open(const BinaryFile& file) {
    return file.fd >= 0;
}
inline void seek_file(BinaryFile& file, int64_t position) {
    file.position = position;
}
void seek_file_end(BinaryFile& file);
inline int64_t tell_file(const BinaryFile& file) {
    return file.position;
}
int64_t file_size(const BinaryFile& file);

// write_bytes for every write that does not land inside the window used last.
void write_bytes_slow(BinaryFile& file, const void* bytes, size_t count);

// Inline because most writes are small and land next to the last: one copy.
inline void write_bytes(BinaryFile& file, const void* bytes, size_t count) {
    BinaryWindow& w = file.windows[file.current];
    const int64_t offset = file.position - w.start;
    if (w.start >= 0 && offset >= 0 && offset <= w.valid && count > 0 &&
        count <= static_cast<size_t>(kBinaryFileWindow - offset)) {
        const auto at = static_cast<int32_t>(offset);
        const auto end = static_cast<int32_t>(offset + static_cast<int64_t>(count));
        std::memcpy(w.bytes + at, bytes, count);
        if (w.dirty_hi <= w.dirty_lo) {
            w.dirty_lo = at;
            w.dirty_hi = end;
        } else {
            if (at < w.dirty_lo) w.dirty_lo = at;
            if (end > w.dirty_hi) w.dirty_hi = end;
        }
        if (end > w.valid) w.valid = end;
        file.position += static_cast<int64_t>(count);
        return;
    }
    write_bytes_slow(file, bytes, count);
}

inline void write_u8(BinaryFile& file, uint8_t value) {
    write_bytes(file, &value, 1);
}
inline void write_u16le(BinaryFile& file, uint16_t value) {
    unsigned char bytes[2];
    velkrc::format::put_u16le(bytes, value);
    write_bytes(file, bytes, 2);
}
// Reads up to `count` bytes; returns how many were read (0 at the end).
size_t read_bytes(BinaryFile& file, void* bytes, size_t count);
// Writes the `count` bytes of `from` at its position to `to` at its own,
// straight from window to window; returns how many were copied (fewer only
// where `from` ends or cannot be read).
size_t copy_bytes(BinaryFile& to, BinaryFile& from, size_t count);

// Both return false when anything written to the file so far has failed.
bool flush_file(BinaryFile& file);
bool close_file(BinaryFile& file);
