#pragma once
#include <cstddef>
#include <string>

// The base protocol's framing: header fields, each ending in CR LF, an empty
// line, then exactly Content-Length bytes of body. Reads from a descriptor or
// from bytes in memory, so that the fuzz target and the tests need no pipe.

// Larger bodies are read past rather than buffered: a 10 MB script is a large one.
inline constexpr size_t kFrameBodyMax = 64u * 1024u * 1024u;
// A header line longer than this cannot be a header the protocol knows.
inline constexpr size_t kFrameHeaderLineMax = 4096;

// What is known of a body that was read past: its size, and the texts of its
// "id" and "method" members as they stand in it ("" when it had none).
struct SkippedBody {
    size_t length;
    std::string id;
    std::string method;
};

struct FrameSource {
    int fd;           // read from here when >= 0
    const char* data; // else from data[0, size)
    size_t size;
    size_t taken;       // bytes of `data` handed out
    std::string buffer; // bytes read from fd and not yet handed out
    size_t buffer_pos;
    bool end;            // the descriptor reported the end of input
    SkippedBody skipped; // the last body read past
};

FrameSource frame_source_fd(int fd);
FrameSource frame_source_bytes(const char* data, size_t size);

enum class FrameStatus {
    Frame,   // `body` holds one message body
    Skipped, // a body over kFrameBodyMax was read past: see `skipped`
    End,     // the input ended cleanly between two messages
    Fault,   // `fault` says why the input cannot be read on
};

FrameStatus read_frame(FrameSource& source, std::string& body, std::string& fault);

// Bytes read from the descriptor and not yet handed out.
size_t buffered_bytes(const FrameSource& source);

// Header and body, ready to be written.
std::string frame_message(const std::string& body);

// Writes every byte, retrying short writes; false when the descriptor fails.
bool write_all(int fd, const std::string& bytes);
