/*
 * Checks the two helpers for keywords: a distance between words that counts a swap of neighbouring
 * letters as one step, and a lookup that knows exact lower-case keywords only.
 */
#include "velkls/keywords.h"

#include <gtest/gtest.h>

namespace {

// "mainmneu" is one swap from "mainmenu", and "ebgni" needs two to become "begin". A distance of 3
// in the table means 3 or more: "msg" lacks four letters of "message".
TEST(Keywords, CountsLettersOff) {
    struct Case {
        const char* a;
        const char* b;
        int distance;
    } const cases[] = {
        {"begin", "begin", 0}, {"bgin", "begin", 1},        {"beggin", "begin", 1},
        {"bigin", "begin", 1}, {"mainmneu", "mainmenu", 1}, {"mesage", "message", 1},
        {"msg", "message", 3}, {"colour", "color", 1},      {"xyz", "end", 3},
        {"", "end", 3},        {"ebgni", "begin", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        // With a limit of 2, whatever lies beyond it is expected as 3, one above the limit.
        EXPECT_EQ(edit_distance(c.a, c.b, 2), std::min(c.distance, 3));
    }
}

TEST(Keywords, HasAFormForEveryKeywordAndNoOtherWord) {
    for (const char* k :
         {"begin", "end", "output", "message", "menu", "mainmenu", "menuitem", "linein", "prompt",
          "default", "format", "palettergb", "rgb", "color", "wincol", "velkcol"})
        EXPECT_NE(keyword_form(k), nullptr) << k;
    // One letter off a keyword is still no keyword here.
    EXPECT_EQ(keyword_form("colour"), nullptr);
    EXPECT_EQ(keyword_form("BEGIN"), nullptr); // callers lower-case first
}

} // namespace
