/*
 * Builds JSON text in a fixed buffer and sends it to the error stream, a descriptor or both when
 * the buffer fills or is flushed. Keys, values and opening brackets pass through separate(), which
 * picks the comma from after_key and the has_items entry of the open level; json_raw goes around
 * it. A caller starts with start_json and ends with json_flush, or the tail stays in the buffer.
 * The first failed descriptor write is kept in failed and stops later writes there, while the
 * error stream still gets its copy.
 */
#include "velkc/json_out.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "script/console.h"
#include "script/decimal.h"
#include "script/utf8.h"

namespace {

// A short write continues with the rest and an interrupted one is retried. A write of zero bytes
// sets no errno, so EIO stands for it.
void write_fd(JsonOut& out, const char* bytes, size_t size) {
    while (size > 0 && out.failed == 0) {
        const ssize_t wrote = write(out.fd, bytes, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            out.failed = wrote < 0 ? errno : EIO;
            return;
        }
        bytes += wrote;
        size -= static_cast<size_t>(wrote);
    }
}

void put(JsonOut& out, const char* bytes, size_t size) {
    // With 16000 bytes held, a piece of 500 would pass 16384, so the buffer is written out and the
    // piece starts at offset 0. A piece larger than the buffer goes out directly, in order because
    // the flush came first.
    if (out.used + size > sizeof out.bytes) {
        json_flush(out);
        if (size > sizeof out.bytes) {
            if (out.to_err) console_write(ConsoleStream::ERR, bytes, size);
            if (out.fd >= 0) write_fd(out, bytes, size);
            return;
        }
    }
    std::memcpy(out.bytes + out.used, bytes, size);
    out.used += size;
}

void put(JsonOut& out, char c) {
    if (out.used == sizeof out.bytes) json_flush(out);
    out.bytes[out.used++] = c;
}

// The comma before a value or a key that is not the first of its object or array.
void separate(JsonOut& out) {
    if (out.after_key) {
        out.after_key = false;
        return;
    }
    // Deeper than the table of items goes, the deepest entry stands in.
    const int level = out.depth < kJsonDepthMax ? out.depth : kJsonDepthMax;
    if (level == 0) return;
    if (out.has_items[level - 1]) put(out, ',');
    out.has_items[level - 1] = true;
}

void open_nest(JsonOut& out, char bracket) {
    separate(out);
    put(out, bracket);
    // Index depth belongs to the level being opened, so it is cleared before depth rises. The
    // first item inside then gets no comma.
    if (out.depth < kJsonDepthMax) out.has_items[out.depth] = false;
    ++out.depth;
}

void close_nest(JsonOut& out, char bracket) {
    put(out, bracket);
    if (out.depth > 0) --out.depth;
}

void put_escaped(JsonOut& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (byte) {
    case '"': put(out, "\\\"", 2); return;
    case '\\': put(out, "\\\\", 2); return;
    case '\n': put(out, "\\n", 2); return;
    case '\r': put(out, "\\r", 2); return;
    case '\t': put(out, "\\t", 2); return;
    default: break;
    }
    const char escaped[6] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
    put(out, escaped, sizeof escaped);
}

void put_quoted(JsonOut& out, const char* text, size_t size) {
    put(out, '"');
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < size) {
        // A run of plain bytes goes in one copy.
        size_t plain = i;
        while (plain < size && bytes[plain] >= 0x20 && bytes[plain] < 0x80 && bytes[plain] != '"' &&
               bytes[plain] != '\\')
            ++plain;
        put(out, text + i, plain - i);
        i = plain;
        if (i == size) break;
        if (bytes[i] < 0x80) {
            put_escaped(out, bytes[i]);
            ++i;
            continue;
        }
        const size_t length = utf8_sequence_length(bytes + i, size - i);
        if (length == 0) {
            put(out, "\xEF\xBF\xBD", 3); // U+FFFD in place of a byte that is no UTF-8
            // Reading resumes at the very next byte, so a valid character right after a bad byte
            // is kept.
            ++i;
            continue;
        }
        put(out, text + i, length);
        i += length;
    }
    put(out, '"');
}

} // namespace

void start_json(JsonOut& out, bool to_err, int fd) {
    out.to_err = to_err;
    out.fd = fd;
    out.failed = 0;
    // has_items needs no reset, because open_nest clears an entry before its level uses it.
    out.depth = 0;
    out.after_key = false;
    out.used = 0;
}

void json_flush(JsonOut& out) {
    if (out.used == 0) return;
    if (out.to_err) console_write(ConsoleStream::ERR, out.bytes, out.used);
    if (out.fd >= 0) write_fd(out, out.bytes, out.used);
    out.used = 0;
}

void json_begin_object(JsonOut& out) {
    open_nest(out, '{');
}

void json_end_object(JsonOut& out) {
    close_nest(out, '}');
}

void json_begin_array(JsonOut& out) {
    open_nest(out, '[');
}

void json_end_array(JsonOut& out) {
    close_nest(out, ']');
}

void json_key(JsonOut& out, const char* key) {
    separate(out);
    put_quoted(out, key, std::strlen(key));
    put(out, ':');
    out.after_key = true;
}

void json_string(JsonOut& out, const char* text) {
    json_string(out, text, std::strlen(text));
}

void json_string(JsonOut& out, const char* text, size_t size) {
    separate(out);
    put_quoted(out, text, size);
}

void json_number(JsonOut& out, int64_t value) {
    separate(out);
    char digits[kDecimalDigitsMax];
    // The digits are written backwards from the end of the array, so the number's length is the
    // distance from first to that end.
    const char* first = decimal_before(digits + sizeof digits, value);
    put(out, first, static_cast<size_t>(digits + sizeof digits - first));
}

void json_bool(JsonOut& out, bool value) {
    separate(out);
    if (value)
        put(out, "true", 4);
    else
        put(out, "false", 5);
}

void json_break(JsonOut& out) {
    separate(out);
    put(out, '\n');
    out.after_key = true; // the comma is written: the item follows without one
}

void json_raw(JsonOut& out, const char* bytes, size_t size) {
    put(out, bytes, size);
}

void json_mark_items(JsonOut& out) {
    const int level = out.depth < kJsonDepthMax ? out.depth : kJsonDepthMax;
    if (level > 0) out.has_items[level - 1] = true;
}
