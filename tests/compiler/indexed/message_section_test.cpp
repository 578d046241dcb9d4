/*
 * Runs message sections and checks mainly the error count each one returns, not the records it
 * writes. Every body goes through `compile`, which hands `compile_messages` to the shared fixture,
 * and the open descriptors are then compared with those held before. Two tests change process-wide
 * state, TMPDIR and `largest_mode`, and reset it before checking results.
 */
#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "compiler/compile_script.h"
#include "tests/compiler/indexed/indexed_fixture.h"
#include "tests/compiler/section_fixture.h"

namespace {

// Runs compile_messages on a section body (everything after `message`) from
// inside the test's folder, where the section creates its file.
class MessageSectionTest : public SectionFixture<IndexedTest> {
  protected:
    ErrorCount compile(const std::string& body) { return compile_with(compile_messages, body); }
};

// Each record takes 514 bytes: a 2-byte length, 511 letters and a NUL. With 129 entries the last
// would begin at 128 x 514 = 65,792, past the highest 16-bit offset.
std::string long_entries(int count) {
    std::string body;
    for (int n = 1; n <= count; ++n)
        body += std::to_string(n) + " \"" + std::string(511, 'q') + "\"\n";
    return body;
}

// The count each way out of a section returns, and that none of them leaves
// a file open behind it.
TEST_F(MessageSectionTest, EveryWayOutReturnsItsCountAndClosesItsFiles) {
    ASSERT_EQ(mkdir(path("dir.msg").c_str(), 0755), 0);
    // A directory already fails at the open; /dev/full opens but takes no bytes, so that failure
    // shows only in writing.
    ASSERT_EQ(symlink("/dev/full", path("full.msg").c_str()), 0);
    // In "numbers without a slot" the counting pass stops at -3 with 1 as the highest number, so
    // -3 and 2 are refused and the second 1 is a duplicate: 3 errors.
    const struct {
        const char* what;
        std::string body;
        ErrorCount errors;
    } cases[] = {
        {"complete", "output a.msg 1 \"a\" end message", 0},
        {"wrong word behind end", "output a.msg 1 \"a\" end menu", 1},
        {"head missing", "1 \"a\" end message", 2},
        {"the name missing", "output \"a.msg\" 1 \"a\" end message", 1},
        {"a number in place of a text is not counted", "output a.msg 5 \"e\" 1 2 end message", 0},
        {"only the number 0", "output a.msg 0 \"a\" end message", 1},
        {"output cannot be written", "output full.msg 1 \"a\" end message", 1},
        {"output cannot be opened", "output dir.msg 1 \"a\" end message", 1},
        {"counting pass fails", "output a.msg end message", 1},
        {"highest number too high", "output a.msg 32767 \"a\" end message", 1},
        {"duplicate", "output a.msg 1 \"a\" 1 \"b\" end message", 1},
        {"input ends in the writing pass", "output a.msg 1 \"a\" stray", 1},
        {"numbers without a slot", "output a.msg 1 \"a\" -3 \"b\" 2 \"c\" 1 \"d\"", 3},
        {"data area full", "output a.msg\n" + long_entries(129) + "end message", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(compile(c.body), c.errors);
        EXPECT_EQ(open_descriptors(), descriptors_before);
    }
}

TEST_F(MessageSectionTest, TemporaryFileThatCannotBeCreated) {
    ASSERT_EQ(setenv("TMPDIR", path("missing").c_str(), 1), 0);
    const ErrorCount errors = compile("output a.msg 1 \"a\" end message");
    // Cleared at once, so that later sections can create their temporary files again.
    unsetenv("TMPDIR");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(open_descriptors(), descriptors_before);
    EXPECT_EQ(err_text(), "Can't open temporary data file\n");
    EXPECT_EQ(disk_bytes("a.msg"), "");
}

// Largest mode reports and returns 0 even for a malformed entry, and opens nothing.
TEST_F(MessageSectionTest, LargestModeReportsWithoutAFile) {
    largest_mode = 1;
    // The 2 has a number where its text belongs, yet the highest number is still 9.
    const ErrorCount errors = compile("output a.msg 4 \"a\" 9 \"b\" 2 3 \"c\" end message");
    largest_mode = 0;
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(out_text(), "Highest message number is 9\n");
    struct stat info {};
    EXPECT_NE(stat(path("a.msg").c_str(), &info), 0);
}

} // namespace
