#include "velkls/text_document.h"

#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

namespace {

TextDocument doc_of(std::string text) {
    TextDocument d{"file:///t.rc", 1, "", {}};
    set_text(d, std::move(text));
    return d;
}

constexpr PositionEncoding U8 = PositionEncoding::Utf8;
constexpr PositionEncoding U16 = PositionEncoding::Utf16;

struct PlaceCase {
    const char* name;
    std::string text;
    size_t offset;
    PositionEncoding encoding;
    Position pos;
};

// Offsets that are character boundaries map to a position and back.
TEST(TextDocument, ConvertsBetweenOffsetsAndPositions) {
    // "é" is 2 bytes and 1 unit; U+1F600 is 4 bytes and 2 units.
    const std::string mixed = "a\xc3\xa9z\n\xf0\x9f\x98\x80x";
    const PlaceCase cases[] = {
        {"start", "ab\ncd", 0, U8, {0, 0}},
        {"second line", "ab\ncd", 4, U8, {1, 1}},
        {"end of text", "ab\ncd", 5, U16, {1, 2}},
        {"after a CR LF", "ab\r\ncd", 4, U16, {1, 0}},
        {"a lone CR ends a line", "ab\rcd", 3, U8, {1, 0}},
        {"two bytes, UTF-8", mixed, 3, U8, {0, 3}},
        {"two bytes, UTF-16", mixed, 3, U16, {0, 2}},
        {"four bytes, UTF-8", mixed, 9, U8, {1, 4}},
        {"four bytes, UTF-16", mixed, 9, U16, {1, 2}},
        {"a byte that is no UTF-8 counts one",
         "\xff\xfe"
         "a",
         2,
         U16,
         {0, 2}},
        {"empty text", "", 0, U16, {0, 0}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextDocument d = doc_of(c.text);
        const Position p = position_of(d, c.offset, c.encoding);
        EXPECT_EQ(p.line, c.pos.line);
        EXPECT_EQ(p.character, c.pos.character);
        EXPECT_EQ(offset_of(d, c.pos, c.encoding), c.offset);
    }
}

TEST(TextDocument, ClampsPositionsOutsideTheText) {
    const TextDocument d = doc_of("ab\r\ncd\n");
    EXPECT_EQ(offset_of(d, {0, 99}, U8), 2u);  // before the CR LF
    EXPECT_EQ(offset_of(d, {1, 99}, U16), 6u); // before the LF
    EXPECT_EQ(offset_of(d, {2, 0}, U8), 7u);   // the empty last line
    EXPECT_EQ(offset_of(d, {40, 3}, U8), 7u);
    // Offsets inside a line break name the end of its line.
    EXPECT_EQ(position_of(d, 3, U8).line, 0);
    EXPECT_EQ(position_of(d, 3, U8).character, 2);
}

TEST(TextDocument, ReplacesRangesAcrossLines) {
    TextDocument d = doc_of("begin\r\nbegin message\r\noutput a.msg\r\n");
    replace_range(d, {0, 3}, {1, 5}, "X", U16); // "beg" + "X" + " message..."
    EXPECT_EQ(d.text, "begX message\r\noutput a.msg\r\n");
    replace_range(d, {1, 0}, {1, 0}, "1 \"\xc3\xa9\"\n", U16);
    EXPECT_EQ(d.text, "begX message\r\n1 \"\xc3\xa9\"\noutput a.msg\r\n");
    // One UTF-16 unit past the quote is past the two bytes of é.
    replace_range(d, {1, 3}, {1, 4}, "", U16);
    EXPECT_EQ(d.text, "begX message\r\n1 \"\"\noutput a.msg\r\n");
    EXPECT_EQ(position_of(d, d.text.size(), U8).line, 3);
    replace_range(d, {2, 0}, {0, 0}, "", U8); // given backwards
    EXPECT_EQ(d.text, "output a.msg\r\n");
}

// Each edit finds again only the line starts around it: after every edit of
// a long run over texts full of LF, CR LF and lone CR, they must be the ones
// a count over the whole text finds. The edits cut and join line breaks.
TEST(TextDocument, EditsKeepTheLineStartsOfTheWholeText) {
    const char* const pieces[] = {"", "\n", "\r", "\r\n", "a", "\n\r", "xy\r", "\nz"};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    TextDocument d = doc_of("one\r\ntwo\rthree\n\nfour\r");
    for (int round = 0; round < 4000; ++round) {
        const size_t from = next(static_cast<uint32_t>(d.text.size() + 1));
        const size_t to = std::min(d.text.size(), from + next(4));
        std::string text = pieces[next(8)];
        text += pieces[next(8)];
        replace_bytes(d, from, to, text);
        const TextDocument whole = doc_of(d.text);
        ASSERT_EQ(d.line_starts, whole.line_starts)
            << "round " << round << " on \"" << d.text << "\"";
        if (d.text.size() > 200) d = doc_of(d.text.substr(0, 40));
    }
}

TEST(TextDocument, TellsPositionsOutsideTheDocument) {
    const TextDocument d = doc_of("ab\ncd\n"); // three lines, the last empty
    const struct {
        Position pos;
        bool outside;
    } cases[] = {
        {{0, 0}, false},  {{1, 2}, false}, {{2, 0}, false},
        {{0, 99}, false}, // past its line's end is the line's end
        {{3, 0}, true},   {{-1, 0}, true}, {{0, -1}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outside_document(d, c.pos), c.outside) << c.pos.line << ":" << c.pos.character;
}

} // namespace
