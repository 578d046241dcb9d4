/*
 * Checks how length-prefixed messages are cut out of a stream and how they are written. A source,
 * made from bytes in memory or from a descriptor, is handed to read_frame again and again; it
 * keeps its place between calls, so each read starts where the last one stopped. Each call's
 * status tells a body, a clean end, a fault or a body skipped for its size. The tests therefore
 * read in stream order and check the status before they look at the body, the fault text or the
 * skipped record.
 */
#include "velkls/rpc/frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// One input and the results expected from it: each of `bodies` must come back with status Frame,
// and one further read must give `last`.
struct FrameCase {
    const char* name;
    std::string input;
    std::vector<std::string> bodies; // read in order before the last status
    FrameStatus last;
    std::string fault; // for a last status of Fault
};

// The inputs cover clean ends, which fall between messages, and faults, which fall inside one or
// in its header. In "xjunk" the length 1 takes only the x, so that "junk" is read as the next
// header and fails there.
std::vector<FrameCase> frame_cases() {
    // For the line limit, "X-Pad: " is 7 bytes, so 4096 - 7 letters make a line of exactly 4096
    // bytes, which passes: the CR LF is not counted. One letter more fails with either line
    // ending.
    return {
        {"one message", "Content-Length: 2\r\n\r\n{}", {"{}"}, FrameStatus::End, ""},
        {"no input at all", "", {}, FrameStatus::End, ""},
        {"two messages back to back",
         "Content-Length: 1\r\n\r\naContent-Length: 3\r\n\r\nbcd",
         {"a", "bcd"},
         FrameStatus::End,
         ""},
        {"an empty body", "Content-Length: 0\r\n\r\n", {""}, FrameStatus::End, ""},
        {"unknown fields are skipped",
         "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nX-Other: 9\r\n"
         "Content-Length: 2\r\n\r\nok",
         {"ok"},
         FrameStatus::End,
         ""},
        {"the field name in any case, blanks around the value",
         "content-LENGTH:   3 \r\n\r\nabc",
         {"abc"},
         FrameStatus::End,
         ""},
        {"bare line feeds end header lines",
         "Content-Length: 2\n\nhi",
         {"hi"},
         FrameStatus::End,
         ""},
        {"the body is taken by its length, line breaks and all",
         "Content-Length: 4\r\n\r\n\r\n\r\n",
         {"\r\n\r\n"},
         FrameStatus::End,
         ""},
        {"no Content-Length",
         "Content-Type: x\r\n\r\n{}",
         {},
         FrameStatus::Fault,
         "message header without a valid Content-Length"},
        {"a length that is not a number",
         "Content-Length: 2x\r\n\r\n{}",
         {},
         FrameStatus::Fault,
         "message header without a valid Content-Length"},
        {"an empty length",
         "Content-Length:\r\n\r\n",
         {},
         FrameStatus::Fault,
         "message header without a valid Content-Length"},
        {"a negative length",
         "Content-Length: -1\r\n\r\n",
         {},
         FrameStatus::Fault,
         "message header without a valid Content-Length"},
        {"a length beyond the largest body",
         "Content-Length: 99999999999999999999\r\n\r\n",
         {},
         FrameStatus::Fault,
         "message header without a valid Content-Length"},
        {"two lengths that differ",
         "Content-Length: 2\r\nContent-Length: 3\r\n\r\nabc",
         {},
         FrameStatus::Fault,
         "message header without a valid Content-Length"},
        {"a body cut short",
         "Content-Length: 10\r\n\r\n{}",
         {},
         FrameStatus::Fault,
         "end of input inside a message body (2 of 10 bytes)"},
        {"the input ends inside the header",
         "Content-Length: 2\r\n",
         {},
         FrameStatus::Fault,
         "end of input inside a message header"},
        {"a good message, then a bad header",
         "Content-Length: 1\r\n\r\nxjunk\r\n\r\n",
         {"x"},
         FrameStatus::Fault,
         "message header without a valid Content-Length"},
        {"a header line of the longest length, with CR LF",
         "X-Pad: " + std::string(4096 - 7, 'p') + "\r\nContent-Length: 1\r\n\r\nz",
         {"z"},
         FrameStatus::End,
         ""},
        {"a header line one byte longer, with CR LF",
         "X-Pad: " + std::string(4097 - 7, 'p') + "\r\nContent-Length: 1\r\n\r\nz",
         {},
         FrameStatus::Fault,
         "message header line longer than 4096 bytes"},
        {"a header line one byte longer, with a bare LF",
         "X-Pad: " + std::string(4097 - 7, 'p') + "\nContent-Length: 1\n\nz",
         {},
         FrameStatus::Fault,
         "message header line longer than 4096 bytes"},
        {"a header line without end",
         std::string(5000, 'a'),
         {},
         FrameStatus::Fault,
         "message header line longer than 4096 bytes"},
    };
}

TEST(Frame, ReadsBodiesAndReportsEachFault) {
    for (const FrameCase& c : frame_cases()) {
        SCOPED_TRACE(c.name);
        FrameSource source = frame_source_bytes(c.input.data(), c.input.size());
        std::string body, fault;
        for (const std::string& expected : c.bodies) {
            // An ASSERT, because after a failed read the later ones would no longer stand at the
            // start of a frame. It ends the whole test, remaining cases included.
            ASSERT_EQ(read_frame(source, body, fault), FrameStatus::Frame);
            EXPECT_EQ(body, expected);
        }
        EXPECT_EQ(read_frame(source, body, fault), c.last);
        // The fault text is compared for this status alone; the other cases leave c.fault empty.
        if (c.last == FrameStatus::Fault) {
            EXPECT_EQ(fault, c.fault);
        }
    }
}

TEST(Frame, ReadsFromADescriptorWhatWasWrittenInPieces) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string big(200000, 'z'); // larger than one read
    // The first body is 7 bytes long. The 10 bytes written first are "Content-Le", so the reader's
    // first piece can end inside a field name.
    const std::string stream = frame_message("{\"a\":1}") + frame_message(big);
    // Written in two pieces that split a header, then closed.
    ASSERT_TRUE(write_all(fds[1], stream.substr(0, 10)));
    // The rest is written by a child because 200000 bytes are more than a pipe holds by default on
    // Linux: a single process would block in the write with nobody reading. The first 10 bytes
    // fit, so the parent can write them itself.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        write_all(fds[1], stream.substr(10));
        // Leaves without returning into GoogleTest, which would otherwise run on in the child as a
        // second copy.
        _exit(0);
    }
    // The parent's copy of the write end must be closed before reading: while it is open the pipe
    // never reports its end, and the last read below would wait forever instead of giving End.
    close(fds[1]);
    FrameSource source = frame_source_fd(fds[0]);
    std::string body, fault;
    ASSERT_EQ(read_frame(source, body, fault), FrameStatus::Frame);
    EXPECT_EQ(body, "{\"a\":1}");
    ASSERT_EQ(read_frame(source, body, fault), FrameStatus::Frame);
    EXPECT_EQ(body, big);
    EXPECT_EQ(read_frame(source, body, fault), FrameStatus::End);
    close(fds[0]);
}

TEST(Frame, FramedMessageCarriesTheBodyLengthInBytes) {
    // One character, é, but two bytes in UTF-8, so the length must be 2.
    EXPECT_EQ(frame_message("\xc3\xa9"), "Content-Length: 2\r\n\r\n\xc3\xa9");
}

// A body over the limit is read past without being kept, and only its own
// "id" and "method" are found in it, wherever they stand; the frame behind
// it is read as ever.
TEST(Frame, ReadsPastABodyOverTheLimit) {
    // Head, padding and tail together make one body. `id` and `method` are the raw JSON text
    // expected, quotes included, or empty where the outermost object has none.
    struct Case {
        const char* name;
        std::string head, tail; // around the padding
        const char* id;
        const char* method;
    };
    // The nested ids 3 and 4 and the nested method "x" must not be taken for the message's own,
    // and the "}" inside a string must not close the object.
    const Case cases[] = {
        {"a request whose id comes last",
         R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"text":")",
         R"(","nested":{"id":3,"method":"x"},"list":[{"id":4}]},"id":"big-7"})", "\"big-7\"",
         "\"textDocument/didOpen\""},
        {"a notification", R"({"method" : "x/y", "params":[")", R"("]})", "", "\"x/y\""},
        {"an id in front, its value nested", R"({"id":{"a":[1,"}"]},"params":")", R"("})",
         R"({"a":[1,"}"]})", ""},
        {"no object at all", R"([")", R"("])", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The smallest length that is refused.
        const size_t length = kFrameBodyMax + 1;
        std::string body_text = c.head;
        // Escaped quotes and brackets in the padding end nothing.
        const std::string pattern = "\\\" {}[],:";
        const size_t pad = length - c.head.size() - c.tail.size();
        // Adds the 9-byte pattern only as a whole, so a backslash is never parted from the quote
        // it escapes.
        for (size_t n = 0; n + pattern.size() <= pad; n += pattern.size())
            body_text += pattern;
        // Fills the 0 to 8 bytes left over, so that with the tail, which goes straight into
        // `input` below, the body is exactly `length` bytes.
        body_text.append(length - c.tail.size() - body_text.size(), 'a');
        std::string input = "Content-Length: " + std::to_string(length) + "\r\n\r\n";
        input += body_text;
        input += c.tail;
        // A small frame behind the large one shows that skipping stopped at exactly the right
        // byte; one byte off would spoil this header.
        input += "Content-Length: 2\r\n\r\n{}";
        FrameSource source = frame_source_bytes(input.data(), input.size());
        std::string body, fault;
        ASSERT_EQ(read_frame(source, body, fault), FrameStatus::Skipped);
        EXPECT_EQ(source.skipped.length, length);
        EXPECT_EQ(source.skipped.id, c.id);
        EXPECT_EQ(source.skipped.method, c.method);
        EXPECT_TRUE(body.empty());
        ASSERT_EQ(read_frame(source, body, fault), FrameStatus::Frame);
        EXPECT_EQ(body, "{}");
    }
}

} // namespace
