#pragma once
#include <cstddef>
#include <cstdint>

// A JSON text written as it is made, through a buffer, to the error stream, a
// file descriptor, or both. The writer puts the commas and colons itself:
//
//     json_begin_object(out);
//     json_key(out, "level");
//     json_string(out, "error");
//     json_end_object(out);  // {"level":"error"}
//
// Strings are taken as bytes: a well-formed UTF-8 sequence is copied, any
// other byte becomes U+FFFD, so that whatever a name holds the text stays JSON.

inline constexpr int kJsonDepthMax = 16;

struct JsonOut {
    bool to_err;    // the bytes go to the error stream
    int fd;         // and to this descriptor; -1 for none
    int failed;     // errno of the first failed write to `fd`, else 0
    int16_t depth;  // objects and arrays open
    bool after_key; // a key was written: its value comes without a comma
    bool has_items[kJsonDepthMax];
    size_t used;
    char bytes[16 * 1024];
};

void start_json(JsonOut& out, bool to_err, int fd);
// Writes what the buffer holds; the text may go on afterwards.
void json_flush(JsonOut& out);

void json_begin_object(JsonOut& out);
void json_end_object(JsonOut& out);
void json_begin_array(JsonOut& out);
void json_end_array(JsonOut& out);
void json_key(JsonOut& out, const char* key);
void json_string(JsonOut& out, const char* text);
void json_string(JsonOut& out, const char* text, size_t size);
void json_number(JsonOut& out, int64_t value);
void json_bool(JsonOut& out, bool value);
// Puts the next item of the open array or object on a line of its own, its
// comma before the line break.
void json_break(JsonOut& out);
// Bytes written as they stand: a value another writer made (its commas are
// its own), or a line break.
void json_raw(JsonOut& out, const char* bytes, size_t size);
// Marks the open object or array as holding items, so that the next value
// gets a comma: after json_raw wrote some of its items.
void json_mark_items(JsonOut& out);
