#include "velkls/rpc/frame.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t kReadChunk = 65536;

// Next byte of the input, or -1 at its end.
int next_byte(FrameSource& s) {
    if (s.fd < 0) {
        if (s.taken >= s.size) return -1;
        // The cast keeps a byte of 0xFF at 255, apart from the -1 that means the end.
        return static_cast<unsigned char>(s.data[s.taken++]);
    }
    if (s.buffer_pos >= s.buffer.size()) {
        if (s.end) return -1;
        s.buffer.resize(kReadChunk);
        s.buffer_pos = 0;
        for (;;) {
            const ssize_t got = read(s.fd, s.buffer.data(), kReadChunk);
            if (got < 0 && errno == EINTR) continue;
            // An end or an error leaves the buffer empty and `end` set, so later calls return -1
            // without another read.
            s.buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
            if (got <= 0) {
                s.end = true;
                return -1;
            }
            break;
        }
    }
    return static_cast<unsigned char>(s.buffer[s.buffer_pos++]);
}

// Appends up to `count` body bytes to `body`; returns how many there were.
size_t take_bytes(FrameSource& s, std::string& body, size_t count) {
    size_t got = 0;
    while (got < count) {
        if (s.fd < 0) {
            const size_t n = std::min(count - got, s.size - s.taken);
            body.append(s.data + s.taken, n);
            s.taken += n;
            return got + n;
        }
        if (s.buffer_pos < s.buffer.size()) {
            const size_t n = std::min(count - got, s.buffer.size() - s.buffer_pos);
            body.append(s.buffer, s.buffer_pos, n);
            s.buffer_pos += n;
            got += n;
            continue;
        }
        // The buffer is used up: next_byte refills it and hands out one byte, and the block copy
        // above takes the rest.
        const int ch = next_byte(s);
        if (ch < 0) return got;
        body.push_back(static_cast<char>(ch));
        ++got;
    }
    return got;
}

// End means that the input stopped before a line feed, even if part of a line was read.
enum class LineStatus { Line, End, TooLong };

// One header line without its line end; a bare LF is taken as a line end too.
LineStatus read_header_line(FrameSource& s, std::string& line, bool& any_byte) {
    line.clear();
    for (;;) {
        const int ch = next_byte(s);
        if (ch < 0) return LineStatus::End;
        any_byte = true;
        if (ch == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Measured without the CR: 4096 letters with CR LF pass, 4097 letters with a bare LF
            // do not.
            return line.size() > kFrameHeaderLineMax ? LineStatus::TooLong : LineStatus::Line;
        }
        // One byte beyond the longest line is held: it may be the line's CR.
        if (line.size() > kFrameHeaderLineMax) return LineStatus::TooLong;
        line.push_back(static_cast<char>(ch));
    }
}

// Capitals are folded on the line's side alone, so `name` must be given in lower case.
bool same_name(const std::string& line, size_t length, const char* name) {
    if (length != std::strlen(name)) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

// No body can be longer: a length beyond it is no valid one.
constexpr size_t kLengthMax = size_t{1} << 48;

// The value of a Content-Length field: decimal digits between optional blanks.
bool parse_length(const std::string& line, size_t from, size_t& length) {
    size_t i = from;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    size_t value = 0;
    size_t digits = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits) {
        value = value * 10 + static_cast<size_t>(line[i] - '0');
        if (value > kLengthMax) return false;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (digits == 0 || i != line.size()) return false;
    length = value;
    return true;
}

// Finds the "id" and "method" members of a JSON object read a byte at a
// time, without keeping the rest: the values of other members are passed over.
struct MemberScan {
    int depth;
    bool in_string, escaped;
    enum class Phase { Key, InKey, Colon, Value } phase;
    std::string key;
    std::string* value; // where the bytes of a wanted member's value go
    SkippedBody* out;
};

constexpr size_t kMemberTextMax = 256; // an id or a method name is short

void keep(MemberScan& s, char c) {
    if (s.value == nullptr) return;
    if (s.value->size() >= kMemberTextMax) {
        s.value->clear(); // too long to be of use
        s.value = nullptr;
        return;
    }
    s.value->push_back(c);
}

void scan_member_byte(MemberScan& s, char c) {
    if (s.in_string) {
        if (s.escaped)
            s.escaped = false;
        else if (c == '\\')
            s.escaped = true;
        else if (c == '"')
            s.in_string = false;
        if (s.depth == 1 && s.phase == MemberScan::Phase::InKey) {
            if (!s.in_string)
                s.phase = MemberScan::Phase::Colon;
            else if (s.key.size() < 16)
                s.key.push_back(c);
            return;
        }
        keep(s, c);
        return;
    }
    switch (c) {
    case '"':
        s.in_string = true;
        if (s.depth == 1 && s.phase == MemberScan::Phase::Key) {
            s.phase = MemberScan::Phase::InKey;
            s.key.clear();
            return;
        }
        keep(s, c);
        return;
    case '{':
    case '[':
        if (s.depth >= 1) keep(s, c);
        ++s.depth;
        return;
    case '}':
    case ']':
        --s.depth;
        if (s.depth >= 1)
            keep(s, c);
        else
            s.value = nullptr; // the message's end
        return;
    case ':':
        if (s.depth == 1 && s.phase == MemberScan::Phase::Colon) {
            s.phase = MemberScan::Phase::Value;
            s.value = s.key == "id" ? &s.out->id : s.key == "method" ? &s.out->method : nullptr;
            if (s.value != nullptr) s.value->clear();
            return;
        }
        keep(s, c);
        return;
    case ',':
        if (s.depth == 1) {
            s.phase = MemberScan::Phase::Key;
            s.value = nullptr;
            return;
        }
        keep(s, c);
        return;
    case ' ':
    case '\t':
    case '\r':
    case '\n': return;
    default: keep(s, c); return;
    }
}

// Scans a span; inside a string that nobody keeps, the bytes up to the next
// quote or backslash are passed over at once.
void scan_member_bytes(MemberScan& s, const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (s.in_string && !s.escaped && s.value == nullptr &&
            !(s.depth == 1 && s.phase == MemberScan::Phase::InKey)) {
            while (i < n && p[i] != '"' && p[i] != '\\')
                ++i;
            if (i == n) return;
        }
        scan_member_byte(s, p[i]);
    }
}

// Reads `count` bytes and keeps only what the member scan finds in them.
size_t skip_bytes(FrameSource& s, size_t count) {
    s.skipped = SkippedBody{count, "", ""};
    MemberScan scan{0, false, false, MemberScan::Phase::Key, "", nullptr, &s.skipped};
    size_t got = 0;
    while (got < count) {
        const char* span = nullptr;
        size_t n = 0;
        if (s.fd < 0) {
            span = s.data + s.taken;
            n = std::min(count - got, s.size - s.taken);
            s.taken += n;
        } else if (s.buffer_pos < s.buffer.size()) {
            span = s.buffer.data() + s.buffer_pos;
            n = std::min(count - got, s.buffer.size() - s.buffer_pos);
            s.buffer_pos += n;
        } else {
            const int ch = next_byte(s);
            if (ch < 0) return got;
            --s.buffer_pos; // the byte is scanned with its span
            continue;
        }
        if (n == 0) return got;
        scan_member_bytes(scan, span, n);
        got += n;
    }
    return got;
}

} // namespace

size_t buffered_bytes(const FrameSource& source) {
    if (source.fd < 0) return source.size - source.taken;
    return source.buffer.size() - source.buffer_pos;
}

FrameSource frame_source_fd(int fd) {
    return FrameSource{fd, nullptr, 0, 0, {}, 0, false, {}};
}

FrameSource frame_source_bytes(const char* data, size_t size) {
    return FrameSource{-1, data, size, 0, {}, 0, false, {}};
}

FrameStatus read_frame(FrameSource& source, std::string& body, std::string& fault) {
    body.clear();
    std::string line;
    bool any_byte = false;
    bool have_length = false;
    bool bad_length = false;
    size_t length = 0;
    for (;;) {
        const LineStatus status = read_header_line(source, line, any_byte);
        if (status == LineStatus::End) {
            if (!any_byte) return FrameStatus::End;
            fault = "end of input inside a message header";
            return FrameStatus::Fault;
        }
        if (status == LineStatus::TooLong) {
            fault = "message header line longer than 4096 bytes";
            return FrameStatus::Fault;
        }
        if (line.empty()) break;
        const size_t colon = line.find(':');
        // Fields other than Content-Length (Content-Type and any later one) are skipped.
        if (colon == std::string::npos || !same_name(line, colon, "content-length")) continue;
        size_t value = 0;
        if (!parse_length(line, colon + 1, value) || (have_length && value != length))
            bad_length = true;
        have_length = true;
        length = value;
    }
    if (!have_length || bad_length) {
        fault = "message header without a valid Content-Length";
        return FrameStatus::Fault;
    }
    if (length > kFrameBodyMax) {
        const size_t got = skip_bytes(source, length);
        if (got == length) return FrameStatus::Skipped;
        fault = "end of input inside a message body (" + std::to_string(got) + " of " +
                std::to_string(length) + " bytes)";
        return FrameStatus::Fault;
    }
    body.reserve(length);
    const size_t got = take_bytes(source, body, length);
    if (got < length) {
        fault = "end of input inside a message body (" + std::to_string(got) + " of " +
                std::to_string(length) + " bytes)";
        return FrameStatus::Fault;
    }
    return FrameStatus::Frame;
}

std::string frame_message(const std::string& body) {
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        // A write of 0 counts as a failure, since retrying it could loop forever. main ignores
        // SIGPIPE, so a reader that has gone away shows up here as -1.
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}
