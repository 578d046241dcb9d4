/*
 * Compiles short scripts with a CompileListener attached and checks what the listener is told:
 * each section, entry and symbol, with the places they were read from. A Recorder passes itself as
 * the listener's state pointer, and its static callbacks turn each event into one line of text in
 * the order of the calls. A test builds the Recorder and its listener first, then runs
 * compile_script, then compares the whole list, so a missing, extra, repeated or reordered event
 * fails as surely as a wrong field. The line and column numbers expected are counted by hand on
 * the script texts or searched for in them, so changing a script means changing its expected
 * places too.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "compiler/compile_script.h"
#include "tests/compiler/section_fixture.h"

namespace {

// "L:C" of a place's first byte, "L:C-L:C" with its last.
std::string at(const ReportPlace& p) {
    return std::to_string(p.begin.line) + ":" + std::to_string(p.begin.column);
}
std::string span(const ReportPlace& p) {
    return at(p) + "-" + std::to_string(p.end.line) + ":" + std::to_string(p.end.column);
}

// Writes every event as one line, so that a test compares them as text.
struct Recorder {
    std::vector<std::string> events;
    // Where each symbol begins, in the order told and with repeats kept, so that a symbol told in
    // both passes would show up as the same offset twice.
    std::vector<int64_t> symbol_offsets;
    std::vector<std::string> keywords; // "begin@1:1"

    // The callbacks are static so that they fit plain function pointers, which leaves the state
    // pointer as their only way to the object. The cast is right only while that pointer is the
    // Recorder that listener() put there.
    static Recorder& of(void* state) { return *static_cast<Recorder*>(state); }

    // The output name and its place are read only when has_output is set; otherwise "-" stands for
    // both. The last word is "closed" or "open", from the event's closed flag.
    static void section(void* state, const SectionEvent& e) {
        // Indexed by the numeric value of the event's kind, so the names must stand in the order
        // of that enum's values.
        static const char* const kinds[] = {"message", "menu", "color"};
        of(state).events.push_back(
            std::string("section ") + kinds[static_cast<int>(e.kind)] + " " + at(e.begin) + " " +
            at(e.keyword) + " " +
            (e.has_output ? std::string(e.output) + "@" + span(e.output_place) : "-") + " end " +
            at(e.end) + (e.closed ? " closed" : " open"));
    }
    // Adds " not-a-string" only for a text of another type, so the normal case stays short. The
    // record's offset and size are written as "offset+bytes", and only for a stored entry.
    static void message(void* state, const MessageEvent& e) {
        of(state).events.push_back("message " + std::to_string(e.number) + "@" +
                                   at(e.number_place) + " '" + e.text + "'@" + span(e.text_place) +
                                   (e.text_is_string ? "" : " not-a-string") +
                                   (e.stored ? " stored " + std::to_string(e.record_offset) + "+" +
                                                   std::to_string(e.record_bytes)
                                             : " not-stored"));
    }
    static void main_menu(void* state, const MainMenuEvent& e) {
        of(state).events.push_back("mainmenu " + std::to_string(e.number) + "@" +
                                   at(e.number_place) + " at " + at(e.keyword) + " '" + e.title +
                                   "'@" + at(e.title_place) + " items " + std::to_string(e.items) +
                                   " end " + at(e.end) + (e.stored ? " stored" : " not-stored"));
    }
    // Writes the number read and the number stored side by side, as in "300/44", so that a value
    // changed on its way into the file can be seen.
    static void menu_item(void* state, const MenuItemEvent& e) {
        of(state).events.push_back("item " + std::to_string(e.menu) + "." +
                                   std::to_string(e.index) + " at " + at(e.keyword) + " '" +
                                   e.text + "'@" + at(e.text_place) + " " +
                                   std::to_string(e.value) + "/" + std::to_string(e.stored_value) +
                                   "@" + at(e.value_place));
    }
    static void line_in(void* state, const LineInEvent& e) {
        of(state).events.push_back(
            "linein " + std::to_string(e.number) + "@" + at(e.number_place) + " at " +
            at(e.keyword) + " '" + e.prompt + "'@" + at(e.prompt_place) + " " +
            std::to_string(e.first) + "@" + at(e.first_place) + " " + std::to_string(e.second) +
            "@" + at(e.second_place) + " '" + e.default_text + "'@" + at(e.default_place) + " '" +
            e.format + "'@" + span(e.format_place) + (e.stored ? " stored" : " not-stored"));
    }
    // Writes all three values but only the place of the first; the places of the other two are not
    // checked by these tests.
    static void color(void* state, const ColorEvent& e) {
        of(state).events.push_back("color " + std::to_string(e.index) + " " +
                                   std::to_string(e.number) + "@" + at(e.number_place) + " at " +
                                   at(e.keyword) + " type " + std::to_string(e.rgb_type) + "@" +
                                   at(e.type_place) + " " + std::to_string(e.values[0]) + "@" +
                                   at(e.value_places[0]) + " " + std::to_string(e.values[1]) + " " +
                                   std::to_string(e.values[2]));
    }
    static void velkcol(void* state, const VelkcolEvent& e) {
        of(state).events.push_back("velkcol " + std::to_string(e.index) + " at " + at(e.keyword) +
                                   " " + std::to_string(e.first) + "@" + at(e.first_place) + " " +
                                   std::to_string(e.second) + "@" + at(e.second_place));
    }
    static void symbol(void* state, const Symbol& sym, const ReportPlace& place) {
        of(state).symbol_offsets.push_back(place.begin.offset);
        // Numbers and both string types go only into symbol_offsets. What is left is recorded by
        // its text and place, which lets a test name a symbol without counting the script's
        // values.
        if (sym.type != SymbolType::NUM && sym.type != SymbolType::STRING &&
            sym.type != SymbolType::UKSTRING)
            of(state).keywords.push_back(std::string(sym.text) + "@" + at(place));
    }

    // The listener holds a pointer to this Recorder, so the Recorder must stay alive and in place
    // for as long as a compile uses it. The callbacks are given by position and must keep the
    // order of CompileListener's members.
    CompileListener listener() {
        return CompileListener{this,    section, message, main_menu, menu_item,
                               line_in, color,   velkcol, symbol};
    }
};

// Compiles in the test's folder, where the script's sections write.
using ListenerTest = InTestFolder<ScriptTest>;

// One line per row; the columns below are counted on these lines.
const char kScript[] = "begin\n"                                                   // 1
                       "begin message\n"                                           // 2
                       "output a.msg\n"                                            // 3
                       "1 \"Hi\"\n"                                                // 4
                       "7 word\n"                                                  // 5
                       "end message\n"                                             // 6
                       "begin menu\n"                                              // 7
                       "output a.mnu\n"                                            // 8
                       "mainmenu \"File\" 1 begin\n"                               // 9
                       "  menuitem \"Open\" 300\n"                                 // 10
                       "end\n"                                                     // 11
                       "linein 2 prompt \"Name\" 8 20 default \"\" format \"X\"\n" // 12
                       "end menu\n"                                                // 13
                       "begin color\n"                                             // 14
                       "output a.col\n"                                            // 15
                       "color 3 wincol 14\n"                                       // 16
                       "velkcol 7 1\n"                                             // 17
                       "end color\n"                                               // 18
                       "end\n";                                                    // 19

TEST_F(ListenerTest, WritingPassTellsEachEntryOnceWithItsPlaces) {
    Recorder recorder;
    const CompileListener listener = recorder.listener();
    // The count reads the word on line 5 where a string belongs and stops at
    // it, so the index holds only 1 and entry 7 is outside it.
    EXPECT_EQ(compile_script(open_script(kScript), CompileOptions{false, &listener}), 1);
    const std::vector<std::string> want = {
        "message 1@4:1 'Hi'@4:3-4:6 stored 0+5",
        "message 7@5:1 'word'@5:3-5:6 not-a-string not-stored",
        "section message 2:1 2:7 a.msg@3:8-3:12 end 6:5 closed",
        "item 1.0 at 10:3 'Open'@10:12 300/44@10:19",
        "mainmenu 1@9:17 at 9:1 'File'@9:10 items 1 end 11:1 stored",
        "linein 2@12:8 at 12:1 'Name'@12:17 8@12:24 20@12:26 ''@12:37 'X'@12:47-12:49 stored",
        "section menu 7:1 7:7 a.mnu@8:8-8:12 end 13:5 closed",
        "color 0 3@16:7 at 16:1 type 4@16:9 14@16:16 0 0",
        "velkcol 0 at 17:1 7@17:9 1@17:11",
        "section color 14:1 14:7 a.col@15:8-15:12 end 18:5 closed",
    };
    EXPECT_EQ(recorder.events, want);
    // Both passes read each section's entries; every symbol is told once.
    EXPECT_EQ(recorder.symbol_offsets.size(), 49u);
    // A set drops repeats, so equal sizes mean that no offset was told twice. The count of 49
    // alone would not show one symbol missing and another repeated.
    EXPECT_EQ(
        std::set<int64_t>(recorder.symbol_offsets.begin(), recorder.symbol_offsets.end()).size(),
        recorder.symbol_offsets.size());
    ASSERT_GE(recorder.keywords.size(), 3u);
    EXPECT_EQ(recorder.keywords[0], "begin@1:1");
    EXPECT_EQ(recorder.keywords[2], "message@2:7");
    EXPECT_EQ(recorder.keywords.back(), "end@19:1");
}

// A section that stops before its writing pass tells only the section.
TEST_F(ListenerTest, SectionWithoutAWritingPassTellsOnlyItself) {
    Recorder recorder;
    const CompileListener listener = recorder.listener();
    // Entry number 0 stops the section. The event then ends at 5:5, on the word `message` of `end
    // message`, and the section still counts as open.
    compile_script(open_script("begin\nbegin message\noutput a.msg\n0 \"x\"\nend message\nend\n"),
                   CompileOptions{false, &listener});
    const std::vector<std::string> want = {"section message 2:1 2:7 a.msg@3:8-3:12 end 5:5 open"};
    EXPECT_EQ(recorder.events, want);
    // The Recorder serves a second compile, so the first section's line has to go before the next
    // comparison.
    recorder.events.clear();
    compile_script(open_script("begin\nbegin menu\noutput\nend menu\nend\n"),
                   CompileOptions{true, &listener});
    // `output` has no name behind it, so the next symbol, the `end` at 4:1, stands where the name
    // belongs. The section stops there, and "-" takes the place of the name.
    const std::vector<std::string> head_missing = {"section menu 2:1 2:7 - end 4:1 open"};
    EXPECT_EQ(recorder.events, head_missing);
}

// The column, from 1, where `needle` first stands in `line` from `from` on.
int column_of(const std::string& line, const std::string& needle, size_t from = 0) {
    return static_cast<int>(line.find(needle, from)) + 1;
}

// Every text and number of an event at its longest: a 512-letter word taken
// as a message's text behind another entry, a line input with three texts of
// 254 characters, a color whose fields are all six-character numbers. A
// buffer one byte short on the way cuts a text or, in the sanitizer build,
// overruns.
TEST_F(ListenerTest, EventsCarryFieldsAtTheirLongest) {
    // The letters run through the alphabet, so a lost or shifted byte changes the text and not
    // just its length.
    std::string word;
    for (int i = 0; i < 512; ++i)
        word += static_cast<char>('a' + i % 26);
    const std::string prompt(254, 'p'), fallback(254, 'd'), format(254, 'f');
    const std::string linein = "linein 2 prompt \"" + prompt + "\" -32768 -32768 default \"" +
                               fallback + "\" format \"" + format + "\"";
    const std::string color = "color -32768 palettergb -32768 -32768 -32768";
    const std::string script = "begin\n"         // 1
                               "begin message\n" // 2
                               "output a.msg\n"  // 3
                               "2 \"b\"\n"       // 4
                               "1 " +
                               word +
                               "\n"             // 5
                               "end message\n"  // 6
                               "begin menu\n"   // 7
                               "output a.mnu\n" // 8
                               + linein +
                               "\n"             // 9
                               "end menu\n"     // 10
                               "begin color\n"  // 11
                               "output a.col\n" // 12
                               + color +
                               "\n"          // 13
                               "end color\n" // 14
                               "end\n";      // 15
    Recorder recorder;
    const CompileListener listener = recorder.listener();
    EXPECT_EQ(compile_script(open_script(script), CompileOptions{false, &listener}), 0);
    // Hides the at() for a ReportPlace within this test and builds the same "L:C" form from
    // numbers.
    const auto at = [](int line, int column) {
        return std::to_string(line) + ":" + std::to_string(column);
    };
    const int first = column_of(linein, "-32768");
    // The first number begins in column 274, so this search starts at index 274, which is column
    // 275, behind its minus sign. It finds the second number in column 281.
    const int second = column_of(linein, "-32768", static_cast<size_t>(first));
    // Finds the keyword first and then the next quote behind it, which is the opening quote of the
    // text; the quotes of the prompt lie before the keyword.
    const int default_quote = column_of(linein, "\"", column_of(linein, "default"));
    const int format_quote = column_of(linein, "\"", column_of(linein, "format "));
    // The word runs from column 3 to 3 + 512 - 1 = 514. Its record starts at 4 because the record
    // of "b" before it takes 2 + 1 + 1 bytes: records lie in script order, not by number. The line
    // input's last byte is the closing quote of the format, so the length of the line is its end
    // column.
    const std::vector<std::string> want = {
        "message 2@4:1 'b'@4:3-4:5 stored 0+4",
        // The record: a 16-bit length, the 512 letters and a zero byte.
        "message 1@5:1 '" + word + "'@5:3-5:514 not-a-string stored 4+515",
        "section message 2:1 2:7 a.msg@3:8-3:12 end 6:5 closed",
        "linein 2@9:8 at 9:1 '" + prompt + "'@9:17 -32768@" + at(9, first) + " -32768@" +
            at(9, second) + " '" + fallback + "'@" + at(9, default_quote) + " '" + format + "'@" +
            at(9, format_quote) + "-" + at(9, static_cast<int>(linein.size())) + " stored",
        "section menu 7:1 7:7 a.mnu@8:8-8:12 end 10:5 closed",
        "color 0 -32768@13:7 at 13:1 type 1@13:14 -32768@13:25 -32768 -32768",
        "section color 11:1 11:7 a.col@12:8-12:12 end 14:5 closed",
    };
    EXPECT_EQ(recorder.events, want);
}

// Words of 512 letters where a line input's three texts belong: each is
// reported and read on, and the listener is told each whole, a text of the
// longest a symbol holds.
TEST_F(ListenerTest, LineInputTextsAsLongAsASymbolIsAreToldWhole) {
    const std::string word(512, 'w');
    const std::string script = "begin\nbegin menu\noutput a.mnu\nlinein 2 prompt " + word +
                               " 1 2 default " + word + " format " + word + "\nend menu\nend\n";
    Recorder recorder;
    const CompileListener listener = recorder.listener();
    compile_script(open_script(script), CompileOptions{false, &listener});
    // The section event is recorded as well, so the line input's line is picked by its prefix. The
    // check below must come before `told` is used.
    const auto told = std::find_if(recorder.events.begin(), recorder.events.end(),
                                   [](const std::string& e) { return e.starts_with("linein 2@"); });
    ASSERT_NE(told, recorder.events.end());
    const std::string quoted = "'" + word + "'";
    size_t count = 0;
    // The needle includes both quotes, so a text cut short or run on does not match. A match must
    // begin with a quote followed by a letter, so a closing quote cannot start one, and stepping
    // on by one character counts each text once.
    for (size_t at = told->find(quoted); at != std::string::npos; at = told->find(quoted, at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << *told;
}

} // namespace
