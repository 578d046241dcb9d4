/*
 * Turns pieces of JSON into bytes for one of three sinks, told apart by the fields of JsonOut: a
 * string that keeps growing, a counter that stores nothing, or a descriptor fed through a buffer.
 * The put functions end in the same few appends, so a writer run against the counter and then
 * against a descriptor yields the same length both times. Escaping lives in one walker that
 * appending, writing to memory and measuring share, which keeps their results in step. Output to a
 * descriptor is complete only after finish.
 */
#include "velkls/rpc/json_out.h"

#include <cstdio>
#include <cstring>

#include "script/decimal.h"
#include "velkls/rpc/frame.h"

namespace {

// A threshold, not a cap: a single large put makes the buffer longer than this before it is sent.
constexpr size_t kPiece = 64 * 1024;

void send_piece(JsonOut& out) {
    if (out.fd < 0 || out.text.size() < kPiece) return;
    if (!out.failed && !write_all(out.fd, out.text)) out.failed = true;
    // Cleared after a failure too, so a dead descriptor doesn't make the buffer grow; finish
    // reports the failure.
    out.text.clear();
}

// Length of the valid UTF-8 sequence at `i`, or 0; `broken` is then the
// length of the longest start of a sequence there (at least 1).
size_t utf8_at(std::string_view s, size_t i, size_t& broken) {
    const auto b = static_cast<unsigned char>(s[i]);
    broken = 1;
    size_t need = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
        need = 1;
    else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        // The narrower range for the second byte rejects overlong forms: E0 80 80 fails here,
        // while E0 A0 80 (U+0800) passes.
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        if (b == 0xF0) low = 0x90;
        // Nothing above U+10FFFF: F4 90 would begin U+110000.
        if (b == 0xF4) high = 0x8F;
    } else
        return 0;
    for (size_t k = 1; k <= need; ++k) {
        if (i + k >= s.size()) return 0;
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (c < low || c > high) return 0;
        low = 0x80, high = 0xBF;
        // For F0 9F 41 the loop stops at 41 with `broken` at 2, so the caller replaces two bytes
        // and reads the 'A' afresh.
        broken = k + 1;
    }
    return need + 1;
}

} // namespace

JsonOut json_to_string() {
    return JsonOut{{}, 0, false, -1, false};
}

JsonOut json_counter() {
    return JsonOut{{}, 0, true, -1, false};
}

JsonOut json_to_fd(int fd) {
    return JsonOut{{}, 0, false, fd, false};
}

void put_raw(JsonOut& out, std::string_view text) {
    if (out.counting) {
        out.counted += text.size();
        return;
    }
    out.text.append(text);
    send_piece(out);
}

// Does the text go into a JSON string as it stands?
bool plain(std::string_view s) {
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') return false;
    }
    return true;
}

void put_string(JsonOut& out, std::string_view s) {
    if (plain(s)) {
        if (out.counting) {
            // The two quotes; this must match what the branch below appends.
            out.counted += s.size() + 2;
            return;
        }
        out.text.push_back('"');
        out.text.append(s);
        out.text.push_back('"');
        send_piece(out);
        return;
    }
    std::string q;
    append_json_string(q, s);
    put_raw(out, q);
}

// Does the byte go into a JSON string as it stands?
bool plain_byte(unsigned char u) {
    return u >= 0x20 && u < 0x80 && u != '"' && u != '\\';
}

// The escape of an ASCII byte that cannot stand as it is; `hex` holds a \u one.
std::string_view escape_of(unsigned char c, char (&hex)[8]) {
    switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: std::snprintf(hex, sizeof hex, "\\u%04x", c); return std::string_view(hex, 6);
    }
}

// Walks a text as a JSON string holds it: `run` gets each stretch that stands
// as it is, `escape` what stands in place of the byte or sequence after it.
template <typename Run, typename Escape>
void walk_json_string(std::string_view s, Run run, Escape escape) {
    char hex[8];
    for (size_t i = 0; i < s.size();) {
        size_t j = i;
        while (j < s.size() && plain_byte(static_cast<unsigned char>(s[j])))
            ++j;
        if (j > i) run(s.substr(i, j - i));
        if (j == s.size()) return;
        const auto c = static_cast<unsigned char>(s[j]);
        if (c < 0x80) {
            escape(escape_of(c, hex));
            i = j + 1;
            continue;
        }
        size_t broken = 1;
        const size_t n = utf8_at(s, j, broken);
        if (n == 0) {
            escape("\xEF\xBF\xBD");
            i = j + broken;
        } else {
            run(s.substr(j, n));
            i = j + n;
        }
    }
}

void append_json_string(std::string& q, std::string_view s) {
    q.push_back('"');
    auto append = [&q](std::string_view piece) { q.append(piece); };
    walk_json_string(s, append, append);
    q.push_back('"');
}

char* write_json_string(char* to, std::string_view s) {
    *to++ = '"';
    // Captured by reference because the walker takes two copies of this lambda, and both must
    // advance the same `to`.
    auto write = [&to](std::string_view piece) {
        std::memcpy(to, piece.data(), piece.size());
        to += piece.size();
    };
    walk_json_string(s, write, write);
    *to++ = '"';
    return to;
}

void append_json_int(std::string& to, int64_t value) {
    char digits[kDecimalDigitsMax];
    char* end = digits + sizeof digits;
    const char* at = decimal_before(end, value);
    to.append(at, static_cast<size_t>(end - at));
}

size_t json_string_size(std::string_view text) {
    size_t n = 2;
    auto count = [&n](std::string_view piece) { n += piece.size(); };
    walk_json_string(text, count, count);
    return n;
}

size_t json_int_size(int64_t value) {
    size_t n = value < 0 ? 2 : 1;
    // Negated as unsigned, since the smallest int64_t has no positive counterpart. For -120, n
    // starts at 2 for the sign and one digit, and 120, 12, 1 brings it to 4.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    while (magnitude >= 10) {
        magnitude /= 10;
        ++n;
    }
    return n;
}

void put_int(JsonOut& out, int64_t value) {
    std::string digits;
    append_json_int(digits, value);
    put_raw(out, digits);
}

void put_key(JsonOut& out, std::string_view key, bool first) {
    if (!first) put_raw(out, ",");
    put_string(out, key);
    put_raw(out, ":");
}

bool finish(JsonOut& out) {
    // Sends the rest that stayed under kPiece. With no descriptor the text is left for the caller
    // and the result is true.
    if (out.fd >= 0 && !out.text.empty()) {
        if (!out.failed && !write_all(out.fd, out.text)) out.failed = true;
        out.text.clear();
    }
    return !out.failed;
}
