#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// JSON text written as it is made, without a document of values: into a
// string, or in pieces straight to a descriptor. A reply that goes to a
// descriptor is made twice, once counting its bytes for the Content-Length
// header and once writing them, so that it is never held whole.

struct JsonOut {
    std::string text; // what is written and not yet sent
    size_t counted;   // counting: the bytes so far
    bool counting;
    int fd;      // >= 0: `text` goes there in pieces
    bool failed; // a write to fd failed
};

JsonOut json_to_string();
JsonOut json_counter();
JsonOut json_to_fd(int fd);

void put_raw(JsonOut& out, std::string_view text);
// A JSON string; bytes that are not UTF-8 become U+FFFD, one for each
// broken sequence, as the replies made from JSON values have them.
void put_string(JsonOut& out, std::string_view text);
void put_int(JsonOut& out, int64_t value);
// The same pieces appended to a string, for a small value put whole.
void append_json_string(std::string& to, std::string_view text);
void append_json_int(std::string& to, int64_t value);
// A JSON string written into memory that has room for json_string_bound
// bytes; returns one past its last byte.
char* write_json_string(char* to, std::string_view text);
// The most bytes the JSON string of a text can take: each byte a \u escape.
inline size_t json_string_bound(std::string_view text) {
    return 2 + 6 * text.size();
}
// And the bytes they take, for a count that makes nothing.
size_t json_string_size(std::string_view text);
size_t json_int_size(int64_t value);
// "key": in an object, with the comma before it unless it is the first.
void put_key(JsonOut& out, std::string_view key, bool first = false);
// Sends what is left to the descriptor; false when a write failed.
bool finish(JsonOut& out);
