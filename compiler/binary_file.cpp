#include "compiler/binary_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

// The window not used last is the one a miss replaces.
static_assert(kBinaryFileWindows == 2, "window_to_replace picks the other of two windows");

// Notes a failure and, for the first one, why (a write of nothing: the disk is full).
void latch_failure(BinaryFile& file) {
    if (!file.failed) file.error = errno != 0 ? errno : ENOSPC;
    file.failed = true;
}

void reset(BinaryFile& file, int fd) {
    file.fd = fd;
    file.failed = false;
    file.error = 0;
    file.position = 0;
    file.disk_size = 0;
    file.current = 0;
    for (BinaryWindow& w : file.windows) {
        w.start = -1;
        w.valid = 0;
        w.dirty_lo = 0;
        w.dirty_hi = 0;
        w.loaded_whole = true;
    }
}

bool has_dirty(const BinaryWindow& w) {
    return w.dirty_hi > w.dirty_lo;
}

bool write_all_at(int fd, const unsigned char* bytes, size_t count, int64_t offset) {
    errno = 0;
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
        if (done < 0) latch_failure(file);
        if (done <= 0) break;
        got += static_cast<int32_t>(done);
    }
    return got;
}

void write_back(BinaryFile& file, BinaryWindow& w) {
    if (!has_dirty(w)) return;
    const int64_t offset = w.start + w.dirty_lo;
    const size_t count = static_cast<size_t>(w.dirty_hi - w.dirty_lo);
    if (write_all_at(file.fd, w.bytes + w.dirty_lo, count, offset))
        file.disk_size = std::max(file.disk_size, offset + static_cast<int64_t>(count));
    else
        latch_failure(file);
    w.dirty_lo = 0;
    w.dirty_hi = 0;
}

// In file order, so that a disk that fills up keeps the front of the file.
void write_back_all(BinaryFile& file) {
    BinaryWindow& a = file.windows[0];
    BinaryWindow& b = file.windows[1];
    BinaryWindow& first = a.start <= b.start ? a : b;
    write_back(file, first);
    write_back(file, &first == &a ? b : a);
}

int32_t find_window(const BinaryFile& file, int64_t position) {
    for (int32_t i = 0; i < kBinaryFileWindows; ++i) {
        const BinaryWindow& w = file.windows[i];
        if (w.start >= 0 && position >= w.start && position < w.start + kBinaryFileWindow) return i;
    }
    return -1;
}

// Loads the window that holds `position` in place of the one not used last.
// Everything goes to disk first, so the disk holds the whole file and the
// window reads exactly what the file has there.
int32_t load_window(BinaryFile& file, int64_t position) {
    write_back_all(file);
    const int32_t index = 1 - file.current;
    BinaryWindow& w = file.windows[index];
    w.start = position - position % kBinaryFileWindow;
    w.valid = 0;
    w.loaded_whole = true;
    if (w.start < file.disk_size) {
        const int64_t wanted = std::min<int64_t>(kBinaryFileWindow, file.disk_size - w.start);
        w.valid = read_all_at(file, w.bytes, static_cast<int32_t>(wanted), w.start);
        w.loaded_whole = w.valid == wanted;
    }
    return index;
}

// The window that holds the position, loaded when none does; it becomes the current one.
BinaryWindow& window_at_position(BinaryFile& file) {
    int32_t index = find_window(file, file.position);
    if (index < 0) index = load_window(file, file.position);
    file.current = index;
    return file.windows[index];
}

// Copies `chunk` bytes to bytes[at..], which lies within the window's valid
// part or right behind it, and moves the position past them.
void copy_into_window(BinaryFile& file, BinaryWindow& w, int32_t at, const unsigned char* in,
                      int32_t chunk) {
    std::memcpy(w.bytes + at, in, static_cast<size_t>(chunk));
    w.dirty_lo = has_dirty(w) ? std::min(w.dirty_lo, at) : at;
    w.dirty_hi = std::max(w.dirty_hi, at + chunk);
    w.valid = std::max(w.valid, at + chunk);
    file.position += chunk;
}

// The readable bytes at the position in its window: none at the end of the
// file or where it could not be read.
int32_t readable_at_position(BinaryFile& file, int32_t& at) {
    const int64_t size = file_size(file);
    if (file.position >= size) return 0;
    BinaryWindow& w = window_at_position(file);
    at = static_cast<int32_t>(file.position - w.start);
    const int64_t end = std::min<int64_t>(kBinaryFileWindow, size - w.start);
    if (at >= w.valid && w.loaded_whole) {
        // The file grew in another window: the rest of this one is a gap, read as zeros.
        std::memset(w.bytes + w.valid, 0, static_cast<size_t>(end - w.valid));
        w.valid = static_cast<int32_t>(end);
    }
    const int64_t limit = std::min<int64_t>(w.valid, end);
    return at >= limit ? 0 : static_cast<int32_t>(limit - at);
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

void seek_file_end(BinaryFile& file) {
    file.position = file_size(file);
}

int64_t file_size(const BinaryFile& file) {
    int64_t size = file.disk_size;
    for (const BinaryWindow& w : file.windows)
        if (has_dirty(w)) size = std::max(size, w.start + w.dirty_hi);
    return size;
}

void write_bytes_slow(BinaryFile& file, const void* bytes, size_t count) {
    const auto* in = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        BinaryWindow& w = window_at_position(file);
        const auto at = static_cast<int32_t>(file.position - w.start);
        if (at > w.valid) {
            // A gap behind the end of the file reads as zeros, as a hole would.
            std::memset(w.bytes + w.valid, 0, static_cast<size_t>(at - w.valid));
            w.valid = at;
        }
        const auto chunk = static_cast<int32_t>(
            std::min<size_t>(count, static_cast<size_t>(kBinaryFileWindow - at)));
        copy_into_window(file, w, at, in, chunk);
        in += chunk;
        count -= static_cast<size_t>(chunk);
    }
}

size_t read_bytes(BinaryFile& file, void* bytes, size_t count) {
    auto* out = static_cast<unsigned char*>(bytes);
    size_t got = 0;
    while (got < count) {
        int32_t at = 0;
        const int32_t readable = readable_at_position(file, at);
        if (readable == 0) break;
        const auto chunk = static_cast<int32_t>(std::min<size_t>(count - got, size_t(readable)));
        std::memcpy(out + got, file.windows[file.current].bytes + at, static_cast<size_t>(chunk));
        file.position += chunk;
        got += static_cast<size_t>(chunk);
    }
    return got;
}

size_t copy_bytes(BinaryFile& to, BinaryFile& from, size_t count) {
    size_t done = 0;
    while (done < count) {
        int32_t at = 0;
        const int32_t readable = readable_at_position(from, at);
        if (readable == 0) break;
        const auto chunk = static_cast<int32_t>(std::min<size_t>(count - done, size_t(readable)));
        write_bytes(to, from.windows[from.current].bytes + at, static_cast<size_t>(chunk));
        from.position += chunk;
        done += static_cast<size_t>(chunk);
    }
    return done;
}

bool flush_file(BinaryFile& file) {
    write_back_all(file);
    return !file.failed;
}

bool close_file(BinaryFile& file) {
    if (file.fd < 0) return !file.failed;
    write_back_all(file);
    if (close(file.fd) != 0) latch_failure(file);
    file.fd = -1;
    for (BinaryWindow& w : file.windows)
        w.start = -1;
    return !file.failed;
}
