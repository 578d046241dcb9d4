// Quick fixes are checked by what each one changes; these tests check that
// reasoning against the compiler itself: a fix is offered exactly when the
// script it gives no longer has the report.
#include <gtest/gtest.h>

#include <string>

#include "script/symbol.h"
#include "velkls/analysis.h"
#include "velkls/features.h"
#include "velkls/server.h"

namespace {

const Diagnostic* find_report(const Analysis& a, const std::string& code) {
    for (const Diagnostic& d : a.diagnostics)
        if (d.code == code) return &d;
    return nullptr;
}

std::string applied(const std::string& text, const Fix& fix) {
    return text.substr(0, fix.start) + fix.text + text.substr(fix.end);
}

// Is the report still made where it stood?
bool still_reported(const std::string& text, const Diagnostic& d) {
    Analysis after;
    analyze_text(text, "", after);
    for (const Diagnostic& r : after.diagnostics)
        if (r.id == d.id && r.start == d.start) return true;
    return false;
}

// A text left open on line 3, with what follows it: closed at its line's end
// when nothing before the line end takes the quote in.
TEST(QuickFixes, CloseAStringOnlyWhereTheQuoteEndsIt) {
    const struct {
        const char* name;
        const char* lines; // from the open string on, before "end message"
        bool offered;
    } cases[] = {
        {"plain text", "1 \"Hello\n2 \"z\"\n", true},
        {"CR LF: closed before the CR", "1 \"Hello\r\n2 \"z\"\r\n", true},
        {"a named escape", "1 \"Hello\\n\n2 \"z\"\n", true},
        {"hex and octal escapes end at the quote", "1 \"\\x41\\101\n2 \"z\"\n", true},
        {"an escaped quote inside", "1 \"say \\\"hi\n2 \"z\"\n", true},
        {"a comment closed on its line", "1 \"ab /* c */ d\n2 \"z\"\n", true},
        // The string runs on to the end of the next line in each of these.
        {"a backslash at the line end takes the quote", "1 \"ab\\\ncd\n2 \"z\"\n", false},
        {"\\x at the line end drops the quote", "1 \"ab\\x\ncd\n2 \"z\"\n", false},
        {"an unknown escape drops the rest of the line", "1 \"ab\\q cd\nef\n2 \"z\"\n", false},
        {"a comment runs on past the line end", "1 \"ab /* c\nd */ e\n2 \"z\"\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            std::string("begin\nbegin message\noutput a.msg\n") + c.lines + "end message\nend\n";
        Analysis a;
        analyze_text(text, "", a);
        const Diagnostic* d = find_report(a, "STRING_NEWLINE");
        ASSERT_NE(d, nullptr);
        FixChecks checks;
        const std::vector<Fix> fixes = fixes_for(text, "", *d, checks);
        ASSERT_EQ(fixes.size(), c.offered ? 1u : 0u);
        // The fix is where the line of the opening quote ends.
        Fix at_line_end{0, 0, "\"", ""};
        at_line_end.start = at_line_end.end = text.find_first_of("\r\n", d->start);
        EXPECT_EQ(still_reported(applied(text, at_line_end), *d), !c.offered);
        if (c.offered) {
            EXPECT_EQ(fixes[0].start, at_line_end.start);
        }
    }
}

// A duplicate gets the number above every number of its own section.
TEST(QuickFixes, GiveADuplicateTheNextFreeNumberOfItsSection) {
    const struct {
        const char* name;
        const char* script;
        const char* number;
    } cases[] = {
        {"numbers after the duplicate count too",
         "begin\nbegin message\noutput a.msg\n1 \"a\"\n1 \"b\"\n3 \"c\"\nend message\nend\n", "4"},
        {"the second section's own highest",
         "begin\nbegin message\noutput a.msg\n9 \"a\"\nend message\n"
         "begin message\noutput b.msg\n2 \"a\"\n2 \"b\"\nend message\nend\n",
         "3"},
        {"menus share one number space",
         "begin\nbegin menu\noutput a.mnu\nmainmenu \"F\" 5 begin\nmenuitem \"O\" 1\nend\n"
         "linein 5 prompt \"N\" 8 20 default \"\" format \"X\"\nend menu\nend\n",
         "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Analysis a;
        analyze_text(c.script, "", a);
        const Diagnostic* d = find_report(a, "MESSAGE_DUPLICATED");
        if (d == nullptr) d = find_report(a, "MENU_DUPLICATED");
        ASSERT_NE(d, nullptr);
        FixChecks checks;
        const std::vector<Fix> fixes = fixes_for(c.script, "", *d, checks);
        ASSERT_EQ(fixes.size(), 1u);
        EXPECT_EQ(fixes[0].text, c.number);
        EXPECT_FALSE(still_reported(applied(c.script, fixes[0]), *d));
    }
}

// Two reports on one word that one edit removes give one action naming both.
TEST(QuickFixes, OneActionForOneEdit) {
    const std::string text = "begin\nbegin colr\noutput a.col\nend color\nend\n";
    TextDocument doc{"file:///k.rc", 1, "", {}};
    set_text(doc, text);
    Analysis a;
    analyze_text(text, "", a);
    const Diagnostic* unknown = find_report(a, "MISSPELLED_KEYWORD");
    ASSERT_NE(unknown, nullptr);
    // The same word, as an expectation of the keyword color would report it.
    Diagnostic expected = *unknown;
    expected.code = "EXPECTED_SYMBOL";
    expected.expected = static_cast<int>(SymbolType::COLOR);
    const Diagnostic first = *unknown;
    a.diagnostics = {first, expected};
    const std::vector<QuickFix> fixes = quick_fixes(doc, a, 0, text.size());
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(fixes[0].fix.title, "Change 'colr' to 'color'");
    EXPECT_EQ(fixes[0].diagnostics.size(), 2u);
}

// A message over the size limit: a request with a usable id gets an error,
// anything else a logMessage that names the method where it was found.
TEST(Oversized, RefusedOnceAndToldBack) {
    Server server;
    std::vector<std::string> outbox;
    Outlet outlet{&outbox, -1, false};
    refuse_oversized(server, 70000000, "\"big\"", "\"textDocument/hover\"", outlet);
    refuse_oversized(server, 70000000, "", "\"textDocument/didOpen\"", outlet);
    refuse_oversized(server, 70000000, "[1]", "", outlet);
    ASSERT_EQ(outbox.size(), 3u);
    const Json error = Json::parse(outbox[0]);
    EXPECT_EQ(error["id"], "big");
    EXPECT_EQ(error["error"]["code"], -32600);
    const Json told = Json::parse(outbox[1]);
    EXPECT_EQ(told["method"], "window/logMessage");
    EXPECT_EQ(told["params"]["type"], 1);
    EXPECT_EQ(told["params"]["message"],
              "velkls: a message of 70000000 bytes is larger than the limit of 67108864 bytes "
              "and was not read (textDocument/didOpen)");
    EXPECT_EQ(Json::parse(outbox[2])["method"], "window/logMessage");
}

} // namespace
