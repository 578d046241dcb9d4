/*
 * Checks how texts and file names are turned into script source that reads back as the same value.
 * Quoted texts and output words are compared with tables of expected forms written by hand, and
 * one sweep over all nonzero byte values looks for anything raw or comment-like in the output. The
 * reader itself is not run here, so a change to its escapes or word rules has to be carried into
 * these tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/script_text.h"

namespace {

struct Quoted {
    std::string text;
    // Given as raw literals, so each backslash stands just as it does in the script.
    const char* script;
};

// Expected forms follow the reader's escape table: named escapes where it has
// one, else \x and exactly two digits.
const Quoted kQuoted[] = {
    {"", R"("")"},
    {"Hello, world.", R"("Hello, world.")"},
    {"say \"hi\"", R"("say \"hi\"")"},
    {"C:\\dos", R"("C:\\dos")"},
    {"it's", R"("it's")"},
    {"\a\b\t\n\v\f\r", R"("\a\b\t\n\v\f\r")"},
    {"\x01\x1a\x1b\x1f\x7f", R"("\x01\x1a\x1b\x1f\x7f")"},
    {"\x80\xe9\xff", R"("\x80\xe9\xff")"},
    {"\x01"
     "4F",
     R"("\x014F")"}, // the reader takes two digits, so 4 stays a character
    {"/*", R"("\x2f*")"},
    {"a /* b */ c", R"("a \x2f* b */ c")"},
    {"//*", R"("/\x2f*")"},
    {"a/b*c/", R"("a/b*c/")"},
    {"*/", R"("*/")"},
};

TEST(AppendQuoted, EscapesWhatTheReaderWouldChange) {
    for (const Quoted& q : kQuoted) {
        // Starts with text in place to show that the quoted form is added behind it and nothing is
        // overwritten.
        std::string script = "x ";
        append_quoted(script, q.text);
        EXPECT_EQ(script, std::string("x ") + q.script) << "text of " << q.text.size() << " bytes";
    }
}

TEST(AppendQuoted, NoRawControlOrHighByteAndNoCommentOpenerInAnyOutput) {
    std::string every;
    for (int b = 1; b < 256; ++b) {
        every += static_cast<char>(b);
        every += '/';
        every += '*';
    }
    std::string script;
    append_quoted(script, every);
    EXPECT_EQ(script.find("/*"), std::string::npos);
    for (const char ch : script) {
        // Where char is signed, a byte such as 0xe9 would otherwise be negative and be printed as
        // -23.
        const auto byte = static_cast<unsigned char>(ch);
        EXPECT_TRUE(byte >= 32 && byte < 127) << "raw byte " << int(byte);
    }
}

// The expected word is the name with its capitals lowered; it is compared only where ok is true.
struct Word {
    std::string name;
    bool ok;
    std::string word;
};

// Keywords are refused in either case, but only as whole words: "Color" fails while "menus"
// passes. The last two rows set the length limit: 512 characters are taken and 513 are not.
const Word kWords[] = {
    {"app.msg", true, "app.msg"},
    {"App.MSG", true, "app.msg"},
    // Only 'A' to 'Z' are lowered: '@' and '[' border them, '`' and '{' border 'a' to 'z'.
    {"Z@A[`{az.Col", true, "z@a[`{az.col"},
    {"x\xe9.col", true, "x\xe9.col"},
    {"a1-_.;\"'", true, "a1-_.;\"'"},
    {"", false, ""},
    {"1.msg", false, ""},
    {"_x", false, ""},
    {"\xe9x", false, ""},
    {"a b", false, ""},
    {"a\tb", false, ""},
    {"a\nb", false, ""},
    {"a\rb", false, ""},
    {"a\x1a", false, ""},
    {"a/*b", false, ""},
    {"menu", false, ""},
    {"Color", false, ""},
    {"velkcol", false, ""},
    {"menus", true, "menus"},
    {std::string(511, 'a') + 'Z', true, std::string(511, 'a') + 'z'},
    {std::string(513, 'a'), false, ""},
};

TEST(OutputWord, AcceptsOnlyNamesTheReaderReadsBackAsOneBareWord) {
    for (const Word& w : kWords) {
        // Old content shows that an accepted name replaces the string instead of being appended to
        // it.
        std::string word = "junk";
        EXPECT_EQ(output_word(w.name, word), w.ok) << w.name;
        if (w.ok) {
            EXPECT_EQ(word, w.word);
        }
    }
}

// What counts is the text behind the last '/', so a path ending in one gives an empty name.
TEST(BaseName, KeepsTheLastComponent) {
    EXPECT_EQ(base_name("app.msg"), "app.msg");
    EXPECT_EQ(base_name("build/out/app.msg"), "app.msg");
    EXPECT_EQ(base_name("/abs/app.msg"), "app.msg");
    EXPECT_EQ(base_name("dir/"), "");
}

} // namespace
