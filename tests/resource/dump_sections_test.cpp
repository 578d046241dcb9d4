/*
 * Checks the longest message text that can be dumped as script and that a refused dump leaves the
 * script built so far untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "resource/resource.h"
#include "tests/resource/file_images.h"
#include "velkdump/dump_sections.h"

namespace {

// Both slots hold 0, so the single record gets number 1, the number seen in the expected script
// and error.
velkrc::ResourceFile one_message(const std::string& text) {
    Bytes bytes = indexed_head(1, {0, 0});
    put_message(bytes, text);
    velkrc::LoadResult loaded = velkrc::load_resource("t", bytes);
    EXPECT_TRUE(loaded) << loaded.error;
    return loaded ? std::move(*loaded.file) : velkrc::ResourceFile{};
}

// A quoted text keeps 511 characters, so a longer stored text has no script.
TEST(DumpMessageSection, TextLongerThanAQuotedTextIsRefused) {
    // The earlier content shows that a dump appends on success and adds nothing on failure.
    std::string script = "kept";
    std::string error;
    EXPECT_TRUE(dump_message_section(one_message(std::string(511, 'x')), "t", script, error));
    EXPECT_EQ(script.find("kept"
                          "begin message\n  output t\n  1 \""),
              0u);
    script = "kept";
    EXPECT_FALSE(dump_message_section(one_message(std::string(512, 'x')), "t", script, error));
    EXPECT_EQ(error, "t: message 1 has a text of 512 bytes; a quoted text keeps at most 511");
    EXPECT_EQ(script, "kept");
}

} // namespace
