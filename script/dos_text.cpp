#include "script/dos_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "script/seekable_input.h"

namespace {

inline constexpr uint8_t kLineFeed = 10;

void set_length(DosTextStream& s, int32_t len) {
    s.len = len;
    s.buf[len] = kDosEndOfText;
}

// Reads into buf[keep..]; a short or failed read leaves fewer bytes, none at the end.
void fill_from(DosTextStream& s, int32_t keep) {
    set_length(s, keep);
    for (;;) {
        const ssize_t got = read(s.fd, s.buf + keep, static_cast<size_t>(kDosBufferSize - keep));
        if (got < 0 && errno == EINTR) continue;
        if (got > 0) set_length(s, keep + static_cast<int32_t>(got));
        return;
    }
}

void store_last_start(DosTextStream& s, int64_t start) {
    s.last_start = start;
    s.last_start_pos = s.pos;
}

// Starts a fresh buffer at the next byte; false when the file has no more.
bool refill(DosTextStream& s) {
    const int64_t last = dos_last_start(s);
    s.base += s.len;
    s.pos = 0;
    store_last_start(s, last);
    fill_from(s, 0);
    return s.len > 0;
}

// Moves the CR at the buffer's end to its front and reads behind it, so that
// an LF that starts the next read still pairs with it.
void refill_behind_cr(DosTextStream& s) {
    const int64_t last = dos_last_start(s);
    s.base += s.pos;
    s.buf[0] = s.buf[s.pos];
    s.pos = 0;
    store_last_start(s, last);
    fill_from(s, 1);
}

int deliver(DosTextStream& s, int32_t width, int ch) {
    const int64_t start = s.base + s.pos;
    s.pos += width;
    store_last_start(s, start);
    return ch;
}

int deliver_cr(DosTextStream& s) {
    if (s.pos + 1 == s.len) refill_behind_cr(s);
    if (s.pos + 1 < s.len && s.buf[s.pos + 1] == kLineFeed) return deliver(s, 2, kLineFeed);
    return deliver(s, 1, kDosCarriageReturn);
}

} // namespace

namespace {

bool is_directory(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool dos_open(DosTextStream& s, const char* name) {
    int fd;
    do {
        fd = open(name, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return dos_attach(s, fd);
}

bool dos_attach(DosTextStream& s, int fd) {
    if (fd >= 0 && is_directory(fd)) {
        // A folder opens on this platform but reads as nothing: it is no script.
        close(fd);
        fd = -1;
    }
    fd = seekable_input(fd, s.buf, kDosBufferSize);
    // Offsets are the file's own, so a descriptor that does not start at 0 seeks right.
    const off_t start = fd >= 0 ? lseek(fd, 0, SEEK_CUR) : 0;
    s.fd = fd;
    s.pos = 0;
    set_length(s, 0);
    s.base = start > 0 ? static_cast<int64_t>(start) : 0;
    store_last_start(s, s.base);
    s.put_back_count = 0;
    s.at_end = fd < 0;
    return fd >= 0;
}

void dos_close(DosTextStream& s) {
    if (s.fd >= 0) close(s.fd);
    s.fd = -1;
    s.pos = 0;
    set_length(s, 0);
    store_last_start(s, 0);
    s.put_back_count = 0;
    s.at_end = true;
}

int dos_get_slow(DosTextStream& s) {
    if (s.put_back_count > 0) return dos_pop(s).ch;
    if (s.at_end) return -1;
    if (s.pos >= s.len && !refill(s)) {
        s.at_end = true;
        return -1;
    }
    const uint8_t b = s.buf[s.pos];
    if (b == kDosEndOfText) {
        // The Ctrl-Z stays unread, so tell names it and a seek behind it reads on.
        s.at_end = true;
        return -1;
    }
    if (b == kDosCarriageReturn) return deliver_cr(s);
    return deliver(s, 1, b);
}

DosPutBack dos_pop(DosTextStream& s) {
    --s.put_back_count;
    const DosPutBack top = s.put_back[s.put_back_count];
    store_last_start(s, top.start);
    return top;
}

void dos_unget(DosTextStream& s, int ch, int64_t start, uint8_t counted) {
    if (ch < 0 || s.put_back_count >= kDosPutBackMax) return;
    s.put_back[s.put_back_count] = DosPutBack{start, static_cast<int16_t>(ch), counted};
    ++s.put_back_count;
}

int dos_peek(DosTextStream& s) {
    if (s.put_back_count > 0) return s.put_back[s.put_back_count - 1].ch;
    const int64_t before = dos_last_start(s);
    const int ch = dos_get(s);
    dos_unget(s, ch, dos_last_start(s), 0);
    store_last_start(s, before);
    return ch;
}

int64_t dos_tell(const DosTextStream& s) {
    if (s.put_back_count > 0) return s.put_back[s.put_back_count - 1].start;
    return s.base + s.pos;
}

void dos_seek(DosTextStream& s, int64_t offset) {
    const int64_t last = dos_last_start(s);
    s.put_back_count = 0;
    s.at_end = false;
    if (offset >= s.base && offset <= s.base + s.len) {
        // The bytes are still in the buffer: no system call needed.
        s.pos = static_cast<int32_t>(offset - s.base);
        store_last_start(s, last);
        return;
    }
    if (s.fd >= 0) lseek(s.fd, static_cast<off_t>(offset), SEEK_SET);
    s.base = offset;
    s.pos = 0;
    set_length(s, 0);
    store_last_start(s, last);
}
