/*
 * Writes byte files, opens them as a DosTextStream and compares the characters that come out with
 * the DOS text rules: CR LF becomes one LF, a lone CR stays and Ctrl-Z ends the input. Other tests
 * put characters back, ask for byte offsets and seek by them. The fixture has one stream object
 * that a test may open several times, so an opening has to be closed before the next one; the last
 * may be left to TearDown.
 */
#include <memory>
#include <string>

#include "script/dos_text.h"
#include "tests/script/script_fixture.h"

namespace {

class DosTextTest : public ScriptTest {
  protected:
    DosTextStream& open_stream(const std::string& bytes) {
        write_file("text.txt", bytes);
        EXPECT_TRUE(dos_open(*stream_, path("text.txt").c_str()));
        opened_ = true;
        return *stream_;
    }

    void TearDown() override {
        // Closed first, so that the file is no longer open when the base fixture's own teardown
        // runs.
        if (opened_) dos_close(*stream_);
        ScriptTest::TearDown();
    }

    std::string drain() {
        std::string chars;
        // Comparing the int before the cast keeps byte 0xff apart from the end: it arrives as 255,
        // not as -1.
        for (int ch = dos_get(*stream_); ch != -1; ch = dos_get(*stream_))
            chars.push_back(static_cast<char>(ch));
        return chars;
    }

    std::unique_ptr<DosTextStream> stream_ = std::make_unique<DosTextStream>();
    // Tells TearDown whether a close is due. A test that closes the stream itself clears this, or
    // opens the stream again.
    bool opened_ = false;
};

struct DosCase {
    const char* name;
    std::string input;
    std::string delivered;
};

// In "\r\r\n" the first CR has no LF right behind it and stays, while the second joins the LF,
// which gives "\r\n". Inputs with a NUL or a Ctrl-Z carry explicit lengths, and "\x1a" is split
// from "cd" because the hex escape would take in those letters as digits.
const DosCase kDosCases[] = {
    {"crlf_gives_lf", "a\r\nb\r\n", "a\nb\n"},
    {"lone_cr_kept", "a\rb", "a\rb"},
    {"cr_at_end_kept", "a\r", "a\r"},
    {"cr_cr_lf", "\r\r\n", "\r\n"},
    {"lf_cr_stays_apart", "\n\r", "\n\r"},
    {"ctrl_z_ends_input",
     std::string("ab\x1a"
                 "cd\r\n",
                 7),
     "ab"},
    {"ctrl_z_first",
     std::string("\x1a"
                 "x",
                 2),
     ""},
    {"nul_and_high_bytes", std::string("\0\xff\x80", 3), std::string("\0\xff\x80", 3)},
    {"empty", "", ""},
};

TEST_F(DosTextTest, AppliesDosTextConventions) {
    for (const DosCase& c : kDosCases) {
        SCOPED_TRACE(c.name);
        open_stream(c.input);
        EXPECT_EQ(drain(), c.delivered);
        EXPECT_EQ(dos_get(*stream_), -1) << "the end of input stays";
        dos_close(*stream_);
        opened_ = false;
    }
}

TEST_F(DosTextTest, HighBytesAreNeverNegative) {
    // As a signed char this byte would be -23; it must come out as 233.
    DosTextStream& s = open_stream("\xe9");
    EXPECT_EQ(dos_get(s), 0xe9);
}

TEST_F(DosTextTest, MissingFileCannotBeOpened) {
    EXPECT_FALSE(dos_open(*stream_, path("absent.txt").c_str()));
}

// The CR is the last byte of one buffer fill and the LF the first of the next.
TEST_F(DosTextTest, CrLfPairsAcrossBufferFills) {
    const std::string head(kDosBufferSize - 1, 'a');
    DosTextStream& s = open_stream(head + "\r\nb");
    EXPECT_EQ(drain(), head + "\nb");
    dos_close(s);
    // A CR at the end of a fill can't be judged until the next fill is there. This one brings 'b'
    // and the third file has nothing more, so both times the CR is delivered.
    open_stream(head + "\rb");
    EXPECT_EQ(drain(), head + "\rb");
    dos_close(s);
    open_stream(head + "\r");
    EXPECT_EQ(drain(), head + "\r");
}

TEST_F(DosTextTest, CrLfAroundEveryBoundaryOffset) {
    // With kDosBufferSize - 3 bytes in front, the second CR LF pair is split by the boundary; with
    // kDosBufferSize - 1 it is the first pair.
    for (int32_t before = kDosBufferSize - 3; before <= kDosBufferSize + 2; ++before) {
        SCOPED_TRACE(before);
        const std::string head(static_cast<size_t>(before), 'x');
        open_stream(head + "\r\n\r\nz");
        EXPECT_EQ(drain(), head + "\n\nz");
        dos_close(*stream_);
        opened_ = false;
    }
}

TEST_F(DosTextTest, PutBackIsLastInFirstOut) {
    DosTextStream& s = open_stream("xyz");
    EXPECT_EQ(dos_get(s), 'x');
    // The offsets 10 to 40 are arbitrary, as nothing in this test asks for a position.
    dos_unget(s, 'b', 10, 0);
    dos_unget(s, 'a', 20, 0);
    dos_unget(s, 'c', 30, 0); // a third one does not fit
    dos_unget(s, -1, 40, 0);
    EXPECT_EQ(dos_get(s), 'a');
    EXPECT_EQ(dos_get(s), 'b');
    EXPECT_EQ(dos_get(s), 'y');
}

TEST_F(DosTextTest, PeekLeavesTheCharacterAndItsStart) {
    DosTextStream& s = open_stream("ab\r\nc");
    EXPECT_EQ(dos_get(s), 'a');
    EXPECT_EQ(dos_get(s), 'b');
    EXPECT_EQ(dos_peek(s), '\n');
    EXPECT_EQ(dos_last_start(s), 1) << "still the start of 'b'";
    EXPECT_EQ(dos_tell(s), 2) << "the LF of a CR LF pair begins at the CR";
    EXPECT_EQ(dos_peek(s), '\n');
    EXPECT_EQ(dos_get(s), '\n');
    EXPECT_EQ(dos_last_start(s), 2);
    EXPECT_EQ(dos_get(s), 'c');
}

TEST_F(DosTextTest, TellCountsPutBackCharactersAsUnread) {
    DosTextStream& s = open_stream("a\r\nbc");
    EXPECT_EQ(dos_tell(s), 0);
    EXPECT_EQ(dos_get(s), 'a');
    EXPECT_EQ(dos_get(s), '\n');
    EXPECT_EQ(dos_tell(s), 3);
    // The start handed over is what dos_tell then reports: 1, the CR of the pair, not 2, the LF.
    dos_unget(s, '\n', dos_last_start(s), 0);
    EXPECT_EQ(dos_tell(s), 1);
    // The seek must drop the put-back newline, or it would come twice: once from the store and
    // once from the file.
    dos_seek(s, dos_tell(s));
    EXPECT_EQ(s.put_back_count, 0);
    EXPECT_EQ(drain(), "\nbc");
    EXPECT_EQ(dos_tell(s), 5);
}

TEST_F(DosTextTest, SeekEndsTheEndOfInput) {
    DosTextStream& s = open_stream(std::string("ab\x1a"
                                               "cd",
                                               5));
    EXPECT_EQ(drain(), "ab");
    EXPECT_EQ(dos_tell(s), 2) << "the Ctrl-Z is the next byte";
    dos_unget(s, 'q', 0, 0);
    // The seek discards the 'q' as well as the end-of-input state. Offset 3 below lies behind the
    // Ctrl-Z, so reading goes on with "cd".
    dos_seek(s, 1);
    EXPECT_EQ(drain(), "b");
    dos_seek(s, 3);
    EXPECT_EQ(drain(), "cd");
}

// The repeating alphabet shows up a seek that lands wrong, unless it is off by a multiple of 26.
TEST_F(DosTextTest, SeekOutsideTheBufferRereadsTheFile) {
    std::string text;
    for (int i = 0; i < 3 * kDosBufferSize; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    DosTextStream& s = open_stream(text);
    EXPECT_EQ(drain(), text);
    dos_seek(s, 5);
    EXPECT_EQ(drain(), text.substr(5));
    dos_seek(s, 2 * kDosBufferSize + 7);
    EXPECT_EQ(dos_get(s), text[2 * kDosBufferSize + 7]);
    dos_seek(s, kDosBufferSize - 1);
    EXPECT_EQ(drain(), text.substr(kDosBufferSize - 1));
}

} // namespace
