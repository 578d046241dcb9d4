// The menu entry scanner on its own: a whole run only shows whether its result
// is negative, not which negative value it returns or where it stops reading.
#include <gtest/gtest.h>

#include <string>

#include "compiler/menu_section.h"
#include "script/symbol.h"
#include "tests/script/script_fixture.h"

namespace {

struct EntryCase {
    const char* script;
    int16_t result;
    const char* err;
    const char* next; // text of the symbol the scanner left next, "" at the end of input
};

class MenuEntryScannerTest : public ScriptTest {};

TEST_F(MenuEntryScannerTest, ReturnsTheNumberOrItsOwnErrorCountNegated) {
    const EntryCase cases[] = {
        {"mainmenu \"M\" 4 begin menuitem \"a\" 1 end next\n", 4, "", "next"},
        // The items are not examined: only the menu's end closes the entry.
        {"mainmenu \"M\" 4 begin 9 \"x\" linein end next\n", 4, "", "next"},
        {"mainmenu 4 5 begin end\n", -1, "Expected symbol is STRING on line 1\n", "begin"},
        {"mainmenu begin end next\n", -2,
         "Expected symbol is STRING on line 1\nExpected symbol is NUM on line 1\n", "next"},
        {"mainmenu \"M\" 4 begin menuitem \"a\" 1\n", -1, "Unexpected file problem\n", ""},
        {"mainmenu \"M\" -4 begin end next\n", -4, "", "next"},
        {"linein 3 prompt \"p\" 1 2 default \"\" format \"f\" next\n", 3, "", "next"},
        // The format text is taken whatever its type.
        {"linein 3 format 77 next\n", 3, "", "next"},
        {"linein \"x\" prompt\n", -1, "Expected symbol is NUM on line 1\n", "prompt"},
        {"linein 3 prompt \"p\"\n", -1, "Unexpected file problem\n", ""},
        {"linein 3 prompt \"p\" format\n", -1, "Unexpected file problem\n", ""},
        {"end menu next\n", -1, "", "next"},
        {"end message next\n", -1, "Expected symbol is MENU on line 1\n", "next"},
        {"7 next\n", -1, "", "next"},
        {"", -1, "Unexpected file problem\n", ""},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.script);
        open_script(c.script);
        const std::string before = err_text();
        EXPECT_EQ(scan_menu_entry(src()), c.result);
        EXPECT_EQ(err_text().substr(before.size()), c.err);
        Symbol sym{};
        if (c.next[0] == '\0') {
            EXPECT_EQ(get_symbol(src(), sym), 1);
        } else {
            ASSERT_EQ(get_symbol(src(), sym), 0);
            EXPECT_EQ(std::string(sym.text), c.next);
        }
        TearDown();
        SetUp();
    }
}

} // namespace
