#pragma once
#include <cstddef>
#include <cstdint>

// A file read and written without translation, through one window of the
// file held in memory. Seeking costs nothing; a write or read whose target
// lies in the window costs no system call, so index slots written in place
// one after another are gathered into a few large writes. Any failed write,
// flush or close is latched in `failed` and reported by close_file.
inline constexpr int32_t kBinaryFileWindow = 65536;

struct BinaryFile {
    int fd;               // -1 when closed
    bool failed;          // a write, flush or close went wrong
    int64_t position;     // where the next read or write happens
    int64_t disk_size;    // bytes the file holds on disk
    int64_t window_start; // file offset of window[0]; -1 when no window
    int32_t window_valid; // window[0, window_valid) is an exact image of the file
    int32_t dirty_lo;     // part of the window not yet on disk: [dirty_lo, dirty_hi)
    int32_t dirty_hi;
    unsigned char window[kBinaryFileWindow];
};

// Creates the file, or empties it when it exists ("w+b"). False on failure.
bool create_binary_file(BinaryFile& file, const char* name);
// An anonymous file, private to this process, gone once it is closed.
bool create_temp_file(BinaryFile& file);
// Takes over a descriptor opened elsewhere (-1 leaves the file closed).
void adopt_binary_file(BinaryFile& file, int fd);

bool is_open(const BinaryFile& file);
void seek_file(BinaryFile& file, int64_t position);
void seek_file_end(BinaryFile& file);
int64_t tell_file(const BinaryFile& file);
int64_t file_size(const BinaryFile& file);

void write_bytes(BinaryFile& file, const void* bytes, size_t count);
void write_u8(BinaryFile& file, uint8_t value);
void write_u16le(BinaryFile& file, uint16_t value);
// Reads up to `count` bytes; returns how many were read (0 at the end).
size_t read_bytes(BinaryFile& file, void* bytes, size_t count);

// Both return false when anything written to the file so far has failed.
bool flush_file(BinaryFile& file);
bool close_file(BinaryFile& file);
