#pragma once
#include <cstdint>

// A script read as DOS text over a POSIX file descriptor: CR LF gives LF, a
// lone CR is delivered as 13, and Ctrl-Z ends the input until the next seek.
// On top of the file sits a store of up to two put-back characters.

inline constexpr int32_t kDosBufferSize = 64 * 1024;
inline constexpr int32_t kDosBufferReach = 16; // the Ctrl-Z behind the bytes, and room behind it
inline constexpr int kDosPutBackMax = 2;
inline constexpr uint8_t kDosCarriageReturn = 13;
inline constexpr uint8_t kDosEndOfText = 26; // Ctrl-Z

// One put-back character with the file offset where it began, so that tell
// and seek can return exactly to it (the LF of a CR LF pair begins at the CR).
struct DosPutBack {
    int64_t start;
    int16_t ch;
    uint8_t counted; // the reader's own note: 1 when a newline was counted already
};

struct DosTextStream {
    int fd;
    int32_t pos;            // index of the next byte of `buf` to deliver
    int32_t len;            // bytes held in `buf`
    int64_t base;           // file offset of buf[0]
    int64_t last_start;     // where the character delivered last began, while pos == last_start_pos
    int32_t last_start_pos; // pos when last_start was stored; a byte taken from buf moves past it
    int16_t put_back_count;
    bool at_end; // end of input met: every read gives -1 until a seek
    DosPutBack put_back[kDosPutBackMax];
    // buf[len] is always a Ctrl-Z, so runs need no bound; a search may read 15 bytes behind it.
    uint8_t buf[kDosBufferSize + kDosBufferReach];
};

// Opens `name` for reading; false when it cannot be opened.
bool dos_open(DosTextStream& s, const char* name);
// Reads from `fd`, which the stream owns from now on and closes at dos_close,
// also when this fails; false when it cannot be read as a script. A descriptor
// that cannot seek is first copied whole into an anonymous temporary file.
bool dos_attach(DosTextStream& s, int fd);
void dos_close(DosTextStream& s);

// File offset where the character delivered last began: stored by the slow
// paths, else the byte just before pos, so the hot paths need not keep it.
inline int64_t dos_last_start(const DosTextStream& s) {
    if (s.pos == s.last_start_pos) return s.last_start;
    return s.base + s.pos - 1;
}

// The slow half of dos_get: put-back characters, refills, CR and Ctrl-Z.
int dos_get_slow(DosTextStream& s);

// Next character, 0..255, or -1 at the end of input. The Ctrl-Z behind the
// buffered bytes sends the end of the buffer to the slow half.
inline int dos_get(DosTextStream& s) {
    if (s.put_back_count == 0) {
        const uint8_t b = s.buf[s.pos];
        if (b != kDosCarriageReturn && b != kDosEndOfText) {
            ++s.pos;
            return b;
        }
    }
    return dos_get_slow(s);
}

inline constexpr int kDosNotPlain = -2;

// The hot path of a reader: the next byte when the store is empty and
// `plain[byte]` is set (never for CR or Ctrl-Z); else kDosNotPlain, taking nothing.
inline int dos_get_plain(DosTextStream& s, const bool* plain) {
    if (s.put_back_count != 0) return kDosNotPlain;
    const uint8_t b = s.buf[s.pos];
    if (!plain[b]) return kDosNotPlain;
    ++s.pos;
    return b;
}

// Drops the buffered bytes for which `plain[byte]` is set (never CR or Ctrl-Z),
// up to the first other byte or the end of the buffer; only with an empty store.
inline void dos_skip_plain(DosTextStream& s, const bool* plain) {
    int32_t pos = s.pos;
    while (plain[s.buf[pos]])
        ++pos;
    s.pos = pos;
}

// The buffered bytes that can be taken directly: none while put-back characters
// wait. bytes[size] is always a Ctrl-Z, which ends every run a reader takes.
struct DosSpan {
    const uint8_t* bytes;
    int32_t size;
};

inline constexpr uint8_t kDosEmptySpan[kDosBufferReach] = {kDosEndOfText};

inline DosSpan dos_span(const DosTextStream& s) {
    if (s.put_back_count != 0) return DosSpan{kDosEmptySpan, 0};
    return DosSpan{s.buf + s.pos, s.len - s.pos};
}

// Takes `count` bytes of the span just returned; the caller has checked that
// none of them is a CR or a Ctrl-Z.
inline void dos_skip(DosTextStream& s, int32_t count) {
    s.pos += count;
}

// Takes the newest put-back character; only when put_back_count > 0.
DosPutBack dos_pop(DosTextStream& s);

// Puts `ch` back to be read first; -1 and a full store are ignored.
void dos_unget(DosTextStream& s, int ch, int64_t start, uint8_t counted);

// The next character without taking it; it stays in the put-back store and
// dos_last_start keeps naming the character delivered before it.
int dos_peek(DosTextStream& s);

// Offset of the next character to be read; put-back characters count as unread.
int64_t dos_tell(const DosTextStream& s);

// Goes to `offset`: discards the put-back store and ends the end-of-input state.
void dos_seek(DosTextStream& s, int64_t offset);
