// Line differences: the changes between two texts, and the unified diff made of them.
#include <gtest/gtest.h>

#include "layout/layout.h"

namespace {

struct ChangesCase {
    const char* before;
    const char* after;
    std::vector<LineChange> changes;
};

TEST(LineChanges, FewestLinesReplaced) {
    const ChangesCase cases[] = {
        {"a\nb\nc\n", "a\nb\nc\n", {}},
        {"a\nb\nc\n", "a\nB\nc\n", {{1, 1, 1, 1}}},
        {"a\nb\nc\n", "a\nc\n", {{1, 1, 1, 0}}},
        {"a\nc\n", "a\nb\nc\n", {{1, 0, 1, 1}}},
        {"a\nb\nc\nd\ne\n", "A\nb\nc\nd\nE\n", {{0, 1, 0, 1}, {4, 1, 4, 1}}},
        {"", "a\n", {{0, 0, 0, 1}}},
        // A last line without its line end differs from the same line with one.
        {"a\nb", "a\nb\n", {{1, 1, 1, 1}}},
        {"x\na\nb\n", "a\nb\ny\n", {{0, 1, 0, 0}, {3, 0, 2, 1}}},
    };
    for (const ChangesCase& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        const std::vector<LineChange> got =
            line_changes(split_lines(c.before), split_lines(c.after));
        ASSERT_EQ(got.size(), c.changes.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.changes[i].first);
            EXPECT_EQ(got[i].count, c.changes[i].count);
            EXPECT_EQ(got[i].after_first, c.changes[i].after_first);
            EXPECT_EQ(got[i].lines, c.changes[i].lines);
        }
    }
}

TEST(UnifiedDiff, HunksWithThreeLinesOfContext) {
    EXPECT_EQ(unified_diff("a\n", "a\n", "f.rc"), "");
    // Seven equal lines between two changes are more than both contexts: two hunks.
    EXPECT_EQ(
        unified_diff("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", "1\nX\n3\n4\n5\n6\n7\n8\n9\nY\n", "f.rc"),
        "--- f.rc\n+++ f.rc\n"
        "@@ -1,5 +1,5 @@\n 1\n-2\n+X\n 3\n 4\n 5\n"
        "@@ -7,4 +7,4 @@\n 7\n 8\n 9\n-10\n+Y\n");
    // Six are covered by the two contexts: one hunk.
    EXPECT_EQ(unified_diff("1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1\nX\n3\n4\n5\n6\n7\n8\nY\n", "f.rc"),
              "--- f.rc\n+++ f.rc\n"
              "@@ -1,9 +1,9 @@\n 1\n-2\n+X\n 3\n 4\n 5\n 6\n 7\n 8\n-9\n+Y\n");
    // A line added at the end of a file that had no line end.
    EXPECT_EQ(unified_diff("a\nb", "a\nb\n", "f.rc"),
              "--- f.rc\n+++ f.rc\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n");
    // Lines taken out at the start: the new range is empty and names line 0.
    EXPECT_EQ(unified_diff("a\nb\n", "", "f.rc"), "--- f.rc\n+++ f.rc\n@@ -1,2 +0,0 @@\n-a\n-b\n");
}

} // namespace
