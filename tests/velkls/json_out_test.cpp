#include "velkls/rpc/json_out.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace {

// What a reply made from JSON values holds for a text: the reference.
std::string as_json_value(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Texts written as they are sent read as the same JSON strings, bytes that
// are not UTF-8 replaced in the same way, and the counting pass counts what
// the writing pass writes.
TEST(JsonOut, WritesStringsAsJsonValuesHoldThem) {
    const std::string cases[] = {
        "",
        "plain text",
        "quote \" backslash \\ slash /",
        "\b\f\n\r\t and \x01\x1f\x7f",
        std::string("a NUL \0 inside", 14),
        "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",    // two, three and four bytes
        "\xff \xfe lone bytes",                      // never valid
        "\xe2\x82 cut short, \xf0\x9f\x98 twice",    // a sequence cut, then a blank
        "\xc0\xaf overlong, \xed\xa0\x80 surrogate", // forbidden forms
        "\xf4\x90\x80\x80 above U+10FFFF, at the end \xe2",
        "\x80 a continuation byte alone",
    };
    for (const std::string& s : cases) {
        SCOPED_TRACE(as_json_value(s));
        JsonOut out = json_to_string();
        put_string(out, s);
        EXPECT_EQ(out.text, as_json_value(s));
        JsonOut counter = json_counter();
        put_string(counter, s);
        EXPECT_EQ(counter.counted, out.text.size());
        std::string appended;
        append_json_string(appended, s);
        EXPECT_EQ(appended, out.text);
    }
}

TEST(JsonOut, WritesIntegersOfEveryWidth) {
    const int64_t cases[] = {0, 7, -1, 32767, -32768, INT64_MAX, INT64_MIN};
    for (const int64_t v : cases) {
        JsonOut out = json_to_string();
        put_int(out, v);
        EXPECT_EQ(out.text, std::to_string(v));
    }
}

// A large text reaches a descriptor in pieces, whole and in order.
TEST(JsonOut, SendsLargeTextsInPieces) {
    const int fd = memfd_create("json-out-test", 0);
    ASSERT_GE(fd, 0);
    std::string expected;
    JsonOut out = json_to_fd(fd);
    for (int i = 0; i < 4000; ++i) {
        std::string piece(1, '[');
        piece += std::to_string(i);
        piece += ',';
        piece.append(40, 'x');
        piece += ']';
        put_raw(out, piece);
        expected += piece;
    }
    EXPECT_LT(out.text.size(), expected.size()); // pieces were sent before the end
    ASSERT_TRUE(finish(out));
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(got.size()))) > 0;)
        got.append(buffer, static_cast<size_t>(n));
    close(fd);
    EXPECT_EQ(got, expected);
}

} // namespace
