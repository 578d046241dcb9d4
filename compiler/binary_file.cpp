#include "compiler/binary_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "format/byte_order.h"
#include "platform/platform.h"

namespace {

void reset(BinaryFile& file, int fd) {
    file.fd = fd;
    file.failed = false;
    file.position = 0;
    file.disk_size = 0;
    file.window_start = -1;
    file.window_valid = 0;
    file.dirty_lo = 0;
    file.dirty_hi = 0;
}

bool has_dirty(const BinaryFile& file) {
    return file.dirty_hi > file.dirty_lo;
}

bool write_all_at(int fd, const unsigned char* bytes, size_t count, int64_t offset) {
    while (count > 0) {
        const ssize_t done = pwrite(fd, bytes, count, offset);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        count -= static_cast<size_t>(done);
        offset += done;
    }
    return true;
}

// Reads as much of [offset, offset + count) as the file holds; returns the count read.
int32_t read_all_at(BinaryFile& file, unsigned char* bytes, int32_t count, int64_t offset) {
    int32_t got = 0;
    while (got < count) {
        const ssize_t done =
            pread(file.fd, bytes + got, static_cast<size_t>(count - got), offset + got);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) file.failed = true;
        if (done <= 0) break;
        got += static_cast<int32_t>(done);
    }
    return got;
}

void write_back(BinaryFile& file) {
    if (!has_dirty(file)) return;
    const int64_t offset = file.window_start + file.dirty_lo;
    const size_t count = static_cast<size_t>(file.dirty_hi - file.dirty_lo);
    if (write_all_at(file.fd, file.window + file.dirty_lo, count, offset))
        file.disk_size = std::max(file.disk_size, offset + static_cast<int64_t>(count));
    else
        file.failed = true;
    file.dirty_lo = 0;
    file.dirty_hi = 0;
}

bool in_window(const BinaryFile& file, int64_t position) {
    return file.window_start >= 0 && position >= file.window_start &&
           position < file.window_start + kBinaryFileWindow;
}

// Makes the window start at `position`, holding what the file has there.
void move_window(BinaryFile& file, int64_t position) {
    write_back(file);
    file.window_start = position;
    file.window_valid = 0;
    if (position < file.disk_size) {
        const int64_t wanted = std::min<int64_t>(kBinaryFileWindow, file.disk_size - position);
        file.window_valid = read_all_at(file, file.window, static_cast<int32_t>(wanted), position);
    }
}

// Copies `chunk` bytes to window[at..], which lies within the window's valid
// part or right behind it, and moves the position past them.
void copy_into_window(BinaryFile& file, int32_t at, const unsigned char* in, int32_t chunk) {
    std::memcpy(file.window + at, in, static_cast<size_t>(chunk));
    file.dirty_lo = has_dirty(file) ? std::min(file.dirty_lo, at) : at;
    file.dirty_hi = std::max(file.dirty_hi, at + chunk);
    file.window_valid = std::max(file.window_valid, at + chunk);
    file.position += chunk;
}

} // namespace

bool create_binary_file(BinaryFile& file, const char* name) {
    reset(file, open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    return file.fd >= 0;
}

bool create_temp_file(BinaryFile& file) {
    reset(file, open_temp_file());
    return file.fd >= 0;
}

void adopt_binary_file(BinaryFile& file, int fd) {
    reset(file, fd);
}

bool is_open(const BinaryFile& file) {
    return file.fd >= 0;
}

void seek_file(BinaryFile& file, int64_t position) {
    file.position = position;
}

void seek_file_end(BinaryFile& file) {
    file.position = file_size(file);
}

int64_t tell_file(const BinaryFile& file) {
    return file.position;
}

int64_t file_size(const BinaryFile& file) {
    if (!has_dirty(file)) return file.disk_size;
    return std::max(file.disk_size, file.window_start + file.dirty_hi);
}

void write_bytes(BinaryFile& file, const void* bytes, size_t count) {
    const auto* in = static_cast<const unsigned char*>(bytes);
    const int64_t offset = file.position - file.window_start;
    // Most writes are small and land next to the last: one copy, no loop.
    if (file.window_start >= 0 && offset >= 0 && offset <= file.window_valid && count > 0 &&
        count <= static_cast<size_t>(kBinaryFileWindow - offset)) {
        copy_into_window(file, static_cast<int32_t>(offset), in, static_cast<int32_t>(count));
        return;
    }
    while (count > 0) {
        if (!in_window(file, file.position)) move_window(file, file.position);
        const auto at = static_cast<int32_t>(file.position - file.window_start);
        if (at > file.window_valid) {
            // A gap behind the end of the file reads as zeros, as a hole would.
            std::memset(file.window + file.window_valid, 0,
                        static_cast<size_t>(at - file.window_valid));
            file.window_valid = at;
        }
        const auto chunk = static_cast<int32_t>(
            std::min<size_t>(count, static_cast<size_t>(kBinaryFileWindow - at)));
        copy_into_window(file, at, in, chunk);
        in += chunk;
        count -= static_cast<size_t>(chunk);
    }
}

void write_u8(BinaryFile& file, uint8_t value) {
    write_bytes(file, &value, 1);
}

void write_u16le(BinaryFile& file, uint16_t value) {
    unsigned char bytes[2];
    velkrc::format::put_u16le(bytes, value);
    write_bytes(file, bytes, 2);
}

size_t read_bytes(BinaryFile& file, void* bytes, size_t count) {
    auto* out = static_cast<unsigned char*>(bytes);
    size_t got = 0;
    while (got < count) {
        const int64_t size = file_size(file);
        if (file.position >= size) break;
        if (!in_window(file, file.position)) move_window(file, file.position);
        const auto at = static_cast<int32_t>(file.position - file.window_start);
        const int64_t limit = std::min<int64_t>(file.window_valid, size - file.window_start);
        if (at >= limit) break; // the file could not be read here
        const auto chunk =
            static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(count - got), limit - at));
        std::memcpy(out + got, file.window + at, static_cast<size_t>(chunk));
        file.position += chunk;
        got += static_cast<size_t>(chunk);
    }
    return got;
}

bool flush_file(BinaryFile& file) {
    write_back(file);
    return !file.failed;
}

bool close_file(BinaryFile& file) {
    if (file.fd < 0) return !file.failed;
    write_back(file);
    if (close(file.fd) != 0) file.failed = true;
    file.fd = -1;
    file.window_start = -1;
    return !file.failed;
}
