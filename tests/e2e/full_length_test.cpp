// Texts and names that fill their buffers exactly, through the built program.
// A buffer one byte short loses a byte, or a terminator, that only the exact
// bytes show: the address sanitizer sees nothing inside one record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using e2e::EntryKind;

std::string u16le(size_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// Letters of both cases and digits in turn, starting with a letter, so that a
// byte out of place shows; no separators, quotes, slashes or backslashes.
std::string word(size_t length) {
    static const char kChars[] = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789.-_";
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += kChars[i % (sizeof kChars - 1)];
    return text;
}

std::string lower(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return text;
}

// Bytes of a string's own text: letters and digits, no escapes.
std::string text_of(size_t length, char first) {
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>(i % 10 == 9 ? '0' + i / 10 % 10 : first + i % 26);
    return text;
}

// A message record: 16-bit length (text + 1), the text, a zero byte.
std::string message_record(const std::string& text) {
    return u16le(text.size() + 1) + text + '\0';
}

// A counted text: one length byte (text + 1), the text, a zero byte.
std::string counted(const std::string& text) {
    return std::string(1, static_cast<char>(text.size() + 1)) + text + '\0';
}

// Header and index of an indexed file of `kind` with these slots.
std::string indexed_head(unsigned kind, const std::vector<size_t>& slots) {
    std::string bytes = u16le(100) + u16le(kind) + u16le(slots.size());
    for (const size_t slot : slots)
        bytes += u16le(slot);
    return bytes;
}

// One run of velkrc -c s.rc, all of whose streams and files must match.
struct Expected {
    std::string err;
    std::string out;
    std::vector<e2e::Entry> outputs;
    std::vector<e2e::Entry> extra_inputs;
};

void expect_compile(const std::string& script, const Expected& expected) {
    e2e::Case test_case;
    test_case.run.args = {"-c", "s.rc"};
    test_case.run.inputs = {{EntryKind::File, "s.rc", script}};
    for (const e2e::Entry& input : expected.extra_inputs)
        test_case.run.inputs.push_back(input);
    test_case.err = expected.err;
    test_case.out = expected.out;
    test_case.outputs = expected.outputs;
    const std::string report =
        e2e::compare_outcome(test_case, e2e::run_in_fresh_folder(test_case.run));
    EXPECT_EQ(report, "");
}

std::string message_script(const std::string& entries) {
    return "begin\nbegin message\noutput m.msg\n" + entries + "end message\nend\n";
}

// A word or a number where a message text belongs is reported in both passes
// and not counted; its text, up to 512 characters, becomes the message. The
// entry 2 before it lets the counting pass succeed.
TEST(FullLength, WordsAndNumbersStoredAsMessageTexts) {
    const struct {
        const char* what;
        std::string symbol;
        std::string stored;
    } cases[] = {
        {"a word of 512 characters", word(512), lower(word(512))},
        {"a word of 513 characters keeps 512", word(513), lower(word(512))},
        {"a number of 512 digits", std::string(511, '9') + "8", std::string(511, '9') + "8"},
        {"a number of 513 digits keeps 512", std::string(512, '1') + "2", std::string(512, '1')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The symbol ends its line 5, so both reports name line 6.
        const std::string script = message_script("2 \"b\"\n1 " + c.symbol + "\n");
        const std::string file =
            indexed_head(1, {0, 4, 0}) + message_record("b") + message_record(c.stored);
        expect_compile(script, {"Expected symbol is STRING on line 6\n"
                                "Expected symbol is STRING on line 6\n",
                                "",
                                {{EntryKind::File, "m.msg", file}},
                                {}});
    }
}

// The frame prints a word or string where a section keyword belongs, whole.
TEST(FullLength, SymbolsPrintedWhole) {
    const struct {
        const char* what;
        std::string symbol;
        std::string printed;
    } cases[] = {
        {"a word of 512 characters", word(512), "UKSTRING " + lower(word(512))},
        {"a word of 600 characters prints 512", word(600), "UKSTRING " + lower(word(512))},
        {"a string of 511 characters", "\"" + text_of(511, 'a') + "\"",
         "STRING " + text_of(511, 'a')},
        {"a string of 512 characters prints 511", "\"" + text_of(512, 'a') + "\"",
         "STRING " + text_of(511, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The symbol stands on line 2 and is followed by a blank.
        expect_compile("begin\nbegin " + c.symbol + " \nend\n",
                       {"Unknown string on line 2\n", "Symbol is " + c.printed + "\n", {}, {}});
    }
}

// 512 characters: 255 folders "d/" and a file name of 2 characters.
std::string deep_name(const std::string& file) {
    std::string name;
    while (name.size() + 2 + file.size() <= 512)
        name += "d/";
    return name + file;
}

std::vector<e2e::Entry> deep_folder(const std::string& name) {
    return {{EntryKind::Dir, name.substr(0, name.rfind('/')), ""}};
}

// An output name of 512 characters names the file that is written.
TEST(FullLength, OutputNamesOf512CharactersAreUsedWhole) {
    const std::string msg = deep_name("mm");
    const std::string mnu = deep_name("nn");
    const std::string col = deep_name("cc");
    ASSERT_EQ(msg.size(), 512u);
    std::vector<e2e::Entry> folders = deep_folder(msg);
    const std::string script = "begin\n"
                               "begin message\noutput " +
                               msg +
                               "\n1 \"a\"\nend message\n"
                               "begin menu\noutput " +
                               mnu +
                               "\nlinein 1 prompt \"P\" 1 2 default \"\" format \"\"\nend menu\n"
                               "begin color\noutput " +
                               col +
                               "\nvelkcol 1 2\nend color\n"
                               "end\n";
    expect_compile(
        script, {"",
                 "",
                 {{EntryKind::File, msg, indexed_head(1, {0, 0}) + message_record("a")},
                  {EntryKind::File, mnu,
                   indexed_head(2, {0, 0}) + counted("P") + "\x01\x02" + counted("") + counted("")},
                  {EntryKind::File, col,
                   u16le(100) + u16le(3) + u16le(0) + u16le(1) + u16le(1) + u16le(2)}},
                 folders});
}

// Names longer than a file name may be cannot be opened: the report prints
// the name whole, and the newline behind it shows that it was terminated.
TEST(FullLength, CantOpenPrintsTheWholeName) {
    const struct {
        const char* what;
        const char* section;
        const char* body;
        size_t length;
    } cases[] = {
        {"color, 511 characters", "color", "", 511},
        {"color, 512 characters", "color", "", 512},
        {"message, 512 characters", "message", "1 \"a\"\n", 512},
        {"menu, 512 characters", "menu", "", 512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = lower(word(c.length));
        // Each section gives up right behind the name, and the frame reads on
        // from there: it takes the `end` of an empty body as the script's end,
        // and an entry as a section head and an unknown section keyword.
        std::string err = "Can't open " + name + "\n";
        std::string out;
        if (std::string(c.section) == "message") {
            err += "Expected symbol is BEGIN on line 4\nUnknown string on line 4\n";
            out = "Symbol is STRING a\n";
        }
        expect_compile("begin\nbegin " + std::string(c.section) + "\noutput " + name + "\n" +
                           c.body + "end " + c.section + "\nend\n",
                       {err, out, {}, {}});
    }
}

// Prompt, default and format of 254 characters each: a line-input record of
// 3 x 256 + 2 bytes. A main menu's title and item of 254 characters.
TEST(FullLength, MenuTextsOf254Characters) {
    const std::string prompt = text_of(254, 'a');
    const std::string fallback = text_of(254, 'A');
    const std::string format = text_of(254, 'k');
    const std::string title = text_of(254, 'f');
    const std::string item = text_of(254, 'p');
    const std::string script =
        "begin\nbegin menu\noutput m.mnu\n"
        "linein 1 prompt \"" +
        prompt + "\" 300 -1 default \"" + fallback + "\" format \"" + format +
        "\"\n"
        "mainmenu \"" +
        title + "\" 2 begin\nmenuitem \"" + item + "\" 258\nend\nend menu\nend\n";
    const std::string line_in = counted(prompt) + "\x2c\xff" + counted(fallback) + counted(format);
    ASSERT_EQ(line_in.size(), 770u);
    const std::string main_menu = counted(title) + '\x01' + counted(item) + '\x02';
    expect_compile(script, {"",
                            "",
                            {{EntryKind::File, "m.mnu",
                              indexed_head(2, {0, 0, line_in.size()}) + line_in + main_menu}},
                            {}});
}

} // namespace
