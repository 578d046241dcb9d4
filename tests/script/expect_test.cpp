/*
 * Checks the layer above the scanner: get_symbol takes a symbol of any type, expect_symbol wants a
 * given one, and both return 0 or an error count of 1 and report on the error stream. The printing
 * functions are tested on their own, print_expected on the error stream and print_symbol on the
 * output stream. Texts are compared to the byte, including the missing blanks around types that
 * have no printed name. Both streams gather text over a whole test, so loops either remember how
 * much they have seen or build up one long expected text.
 */
#include <cstring>
#include <string>

#include "script/symbol.h"
#include "tests/script/script_fixture.h"

namespace {

using ST = SymbolType;
using ExpectTest = ScriptTest;

TEST_F(ExpectTest, GetSymbolReadsAnyTypeAndReportsEveryEndOfInput) {
    SourceFile& src = open_script("; 12 word");
    Symbol sym{};
    EXPECT_EQ(get_symbol(src, sym), 0);
    EXPECT_EQ(sym.type, ST::NUM);
    EXPECT_EQ(get_symbol(src, sym), 0);
    EXPECT_EQ(sym.type, ST::UKSTRING);
    EXPECT_EQ(get_symbol(src, sym), 1);
    EXPECT_EQ(sym.type, ST::NULL_);
    // The word left the number's value alone and the end of input changes only the type, so the 12
    // and "word" of two different symbols are both still there.
    EXPECT_EQ(sym.value, 12);
    EXPECT_STREQ(sym.text, "word");
    EXPECT_EQ(get_symbol(src, sym), 1);
    EXPECT_EQ(err_text(), "Do not know what to do with ; on line 1\n"
                          "Unexpected file problem\n"
                          "Unexpected file problem\n");
    EXPECT_EQ(out_text(), "");
}

struct ExpectCase {
    const char* name;
    std::string input;
    ST expected;
    ErrorCount result;
    ST got;
    // The symbol's text after the call; "kept" means that the call did not touch it.
    std::string text;
    std::string diagnostics;
};

const ExpectCase kExpectCases[] = {
    {"match", "begin", ST::BEGIN, 0, ST::BEGIN, "begin", ""},
    {"word_for_string", "\n\n\n\nword x", ST::STRING, 1, ST::UKSTRING, "word",
     "Expected symbol is STRING on line 5\n"},
    {"word_ends_its_line", "\n\n\n\n\n\nlast\nnext", ST::NUM, 1, ST::UKSTRING, "last",
     "Expected symbol is NUM on line 8\n"},
    {"comment_then_line_end", "word/* c */\nx", ST::END, 1, ST::UKSTRING, "word",
     "Expected symbol is END on line 2\n"},
    {"number_ends_its_line", "7\n", ST::STRING, 1, ST::NUM, "7",
     "Expected symbol is STRING on line 2\n"},
    {"string_line_of_closing_quote", "\"a\\\nb\"\n", ST::NUM, 1, ST::STRING, "ab",
     "Expected symbol is NUM on line 2\n"},
    {"unnamed_expected_type", "\n\n\n\n\n\n\n\nfoo bar", ST::COLOR, 1, ST::UKSTRING, "foo",
     "Expected symbol ison line 9\n"},
    {"unnamed_type_met", "wincol ", ST::MENU, 1, ST::WINCOL, "wincol",
     "Expected symbol is MENU on line 1\n"},
    {"skipped_characters_do_not_fail", ";;output", ST::OUTPUT, 0, ST::OUTPUT, "output",
     "Do not know what to do with ; on line 1\n"
     "Do not know what to do with ; on line 1\n"},
    {"end_of_input", "  \n", ST::BEGIN, 1, ST::NULL_, "kept", "Unexpected file problem\n"},
    {"end_of_input_for_null", "", ST::NULL_, 1, ST::NULL_, "kept", "Unexpected file problem\n"},
};

TEST_F(ExpectTest, ExpectSymbol) {
    size_t reported = 0;
    for (const ExpectCase& c : kExpectCases) {
        SCOPED_TRACE(c.name);
        SourceFile& src = open_script(c.input);
        Symbol sym{};
        // A known text in the symbol lets the end-of-input rows show that it is left as it was.
        std::strcpy(sym.text, "kept");
        EXPECT_EQ(expect_symbol(src, sym, c.expected), c.result);
        EXPECT_EQ(sym.type, c.got);
        EXPECT_STREQ(sym.text, c.text.c_str());
        const std::string err = err_text();
        // Only what this case added is compared; the text before `reported` belongs to earlier
        // cases.
        EXPECT_EQ(err.substr(reported), c.diagnostics);
        reported = err.size();
    }
    EXPECT_EQ(out_text(), "");
}

TEST_F(ExpectTest, ExpectNumberGivesItsValue) {
    SourceFile& src = open_script("-12");
    Symbol sym{};
    EXPECT_EQ(expect_symbol(src, sym, ST::NUM), 0);
    EXPECT_EQ(sym.value, -12);
    // The end of input is an error at each call, so two more calls give two messages.
    EXPECT_EQ(expect_symbol(src, sym, ST::NUM), 1);
    EXPECT_EQ(sym.value, -12) << "the end of input keeps the value";
    EXPECT_EQ(expect_symbol(src, sym, ST::NUM), 1);
    EXPECT_EQ(err_text(), "Unexpected file problem\nUnexpected file problem\n");
}

// A symbol of the wrong type is not put back: "menu" is used up by the failing call, and the same
// request then meets "message".
TEST_F(ExpectTest, WrongSymbolIsConsumed) {
    SourceFile& src = open_script("menu message");
    Symbol sym{};
    EXPECT_EQ(expect_symbol(src, sym, ST::MESSAGE), 1);
    EXPECT_EQ(sym.type, ST::MENU);
    EXPECT_EQ(expect_symbol(src, sym, ST::MESSAGE), 0);
}

TEST_F(ExpectTest, ExpectedLineOnLongScript) {
    SourceFile& src = open_script(std::string(33000, '\n') + "x ");
    Symbol sym{};
    EXPECT_EQ(expect_symbol(src, sym, ST::NUM), 1);
    EXPECT_EQ(err_text(), "Expected symbol is NUM on line 33001\n");
}

struct NameCase {
    ST type;
    const char* name; // nullptr: the type has no printed name
};

// Rows stand in the numeric order of SymbolType, since the test uses the type's number as the
// index. A new type needs its row at the matching place.
const NameCase kNames[] = {
    {ST::NULL_, "NULL"},    {ST::UNKNOWN, "UNKNOWN"},   {ST::NUM, "NUM"},
    {ST::STRING, "STRING"}, {ST::UKSTRING, "UKSTRING"}, {ST::BEGIN, "BEGIN"},
    {ST::END, "END"},       {ST::OUTPUT, "OUTPUT"},     {ST::MESSAGE, "MESSAGE"},
    {ST::MENU, "MENU"},     {ST::MAINMENU, "MAINMENU"}, {ST::MENUITEM, "MENUITEM"},
    {ST::LINEIN, "LINEIN"}, {ST::PROMPT, "PROMPT"},     {ST::DEFAULT, "DEFAULT"},
    {ST::FORMAT, "FORMAT"}, {ST::PALETTERGB, nullptr},  {ST::RGB, nullptr},
    {ST::COLOR, nullptr},   {ST::VELKCOL, nullptr},     {ST::WINCOL, nullptr},
};

TEST_F(ExpectTest, PrintExpectedNamesEveryType) {
    std::string want;
    for (int i = 0; i < kSymbolTypeCount; ++i) {
        const NameCase& c = kNames[i];
        // Stops at once if a row is out of place, before names are compared with the wrong type.
        ASSERT_EQ(static_cast<int>(c.type), i);
        if (c.name == nullptr)
            EXPECT_EQ(symbol_type_name(c.type), nullptr);
        else
            EXPECT_STREQ(symbol_type_name(c.type), c.name);
        print_expected(c.type, i + 1);
        want += std::string("Expected symbol is") +
                (c.name ? std::string(" ") + c.name + " " : "") + "on line " +
                std::to_string(i + 1) + "\n";
    }
    EXPECT_EQ(err_text(), want);
    EXPECT_EQ(out_text(), "");
}

// Whole lines written out by hand, as a check that does not depend on the way the test above puts
// its text together.
TEST_F(ExpectTest, PrintExpectedSpotChecks) {
    print_expected(ST::BEGIN, 3);
    print_expected(ST::COLOR, 12);
    print_expected(ST::STRING, 40000);
    EXPECT_EQ(err_text(), "Expected symbol is BEGIN on line 3\n"
                          "Expected symbol ison line 12\n"
                          "Expected symbol is STRING on line 40000\n");
}

struct PrintCase {
    ST type;
    int16_t value;
    const char* text;
    const char* line;
};

// A number prints its value, so -5 keeps the sign that its text "5" lacks. Strings and words print
// their text; other named types print the name and a blank, whatever their value or text, as END
// with 7 shows. Types without a name print only "Symbol is".
const PrintCase kPrintCases[] = {
    {ST::NUM, -5, "5", "Symbol is NUM -5\n"},
    {ST::NUM, 32767, "32767", "Symbol is NUM 32767\n"},
    {ST::STRING, 0, "Hello World", "Symbol is STRING Hello World\n"},
    {ST::STRING, 0, "", "Symbol is STRING \n"},
    {ST::UKSTRING, 0, "out.dat", "Symbol is UKSTRING out.dat\n"},
    {ST::NULL_, 0, "", "Symbol is NULL \n"},
    {ST::UNKNOWN, 0, "", "Symbol is UNKNOWN \n"},
    {ST::END, 7, "end", "Symbol is END \n"},
    {ST::MAINMENU, 0, "mainmenu", "Symbol is MAINMENU \n"},
    {ST::FORMAT, 0, "format", "Symbol is FORMAT \n"},
    {ST::VELKCOL, 0, "velkcol", "Symbol is\n"},
    {ST::PALETTERGB, 0, "palettergb", "Symbol is\n"},
};

TEST_F(ExpectTest, PrintSymbol) {
    std::string want;
    for (const PrintCase& c : kPrintCases) {
        Symbol sym{};
        sym.type = c.type;
        sym.value = c.value;
        std::strcpy(sym.text, c.text);
        print_symbol(sym);
        want += c.line;
    }
    EXPECT_EQ(out_text(), want);
    EXPECT_EQ(err_text(), "");
}

} // namespace
