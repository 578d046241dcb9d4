// The writing pass on its own: its failures arise only when the second reading
// of a section differs from the first, which a whole run cannot arrange.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "compiler/color_section.h"
#include "tests/script/script_fixture.h"

namespace {

class WritingPassTest : public ScriptTest {
  protected:
    // Runs the writing pass over `script` into a file announced as holding
    // `colors` color records; returns the pass's error count.
    ErrorCount write_pass(const std::string& script, int16_t colors, int16_t velkcols) {
        open_script(script);
        const std::string file = path("out.col");
        std::strncpy(section_->name, file.c_str(), sizeof section_->name - 1);
        EXPECT_TRUE(create_binary_file(section_->file, section_->name));
        section_->colors = colors;
        section_->velkcols = velkcols;
        section_->next_color = 0;
        section_->next_velkcol = 0;
        return write_color_statements(src(), *section_);
    }

    std::string written() {
        std::ifstream in(path("out.col"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<ColorSection> section_ = std::make_unique<ColorSection>();
};

struct EarlyEnd {
    const char* script;
    ErrorCount errors;
    const char* err;
};

// Each way out closes the file with the records written before it: the
// velkcol record stands at offset 8 + 10 x 1 = 18 whatever follows.
TEST_F(WritingPassTest, EndsEarlyWithTheRecordsWrittenSoFar) {
    const EarlyEnd cases[] = {
        {"velkcol 3 4\n", 1, "Unexpected file problem\n"},
        {"velkcol 3 4\ncolor 1", 2,
         "Unexpected file problem\nError in color string. Unable to read symbol.\n"},
        {"velkcol 3 4\ncolor 1 hsv 1 2 3\nend color\n", 1,
         "Error in color string. RGB type not specified\n"},
        {"velkcol 3 4\nend message\n", 1, "Expected symbol ison line 3\n"},
    };
    for (const EarlyEnd& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(write_pass(c.script, 1, 1), c.errors);
        EXPECT_EQ(err_text(), c.err);
        EXPECT_FALSE(is_open(section_->file));
        const std::string bytes = written();
        ASSERT_EQ(bytes.size(), 22u);
        EXPECT_EQ(bytes.substr(18), std::string("\x03\x00\x04\x00", 4));
        TearDown();
        SetUp();
    }
}

TEST_F(WritingPassTest, SkipsStraySymbolsBetweenStatements) {
    EXPECT_EQ(write_pass("stray 9 \"text\" color 1 wincol 2 end color", 1, 0), 0);
    EXPECT_EQ(err_text(), "");
    EXPECT_EQ(written(), std::string("\0\0\0\0\0\0\0\0\x01\0\x04\0\x02\0\0\0\0\0", 18));
}

} // namespace
