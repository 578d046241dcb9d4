#include "script/near_keyword.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ST = SymbolType;

// "Did you mean" proposes the one keyword of a place that a word misspells:
// one or two edits off, and nearer than every other keyword of that place.
TEST(MisspelledKeyword, OnlyTheOneNearestWithinTwoEdits) {
    struct Case {
        const char* word;
        std::vector<ST> choices;
        ST proposed;
    } const cases[] = {
        {"menuitm", {ST::MENUITEM, ST::END}, ST::MENUITEM},
        {"mesasge", {ST::MESSAGE, ST::MENU, ST::COLOR}, ST::MESSAGE}, // a swap is one edit
        {"clr", {ST::COLOR, ST::VELKCOL, ST::END}, ST::COLOR},        // two letters left out
        {"en", {ST::BEGIN, ST::END}, ST::END},
        {"xyzin", {ST::BEGIN, ST::END}, ST::NULL_}, // three edits off
        {"begin", {ST::BEGIN, ST::END}, ST::NULL_}, // no misspelling at all
        {"ben", {ST::BEGIN, ST::END}, ST::NULL_},   // two edits off each: which is meant?
        {"mend", {ST::MENU, ST::END}, ST::NULL_},   // one edit off each
        {"rgbrgbrgb", {ST::RGB}, ST::NULL_},
        {"", {ST::END}, ST::NULL_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(misspelled_keyword(c.word, c.choices.data(), static_cast<int>(c.choices.size())),
                  c.proposed);
    }
}

TEST(MisspelledKeyword, LongWordsAreNeverNear) {
    const std::string longest(kNearWordMax - 1, 'a');
    EXPECT_EQ(edit_distance(longest, longest + "b", 2), 1);
    EXPECT_EQ(edit_distance(longest + "a", longest + "ab", 2), 3);
}

} // namespace
