// An output that is the script being read, by whatever name, cannot be opened:
// the classic target refuses it before it empties anything.
#include <fcntl.h>
#include <unistd.h>

#include "compiler/output_target.h"
#include "tests/script/script_fixture.h"

namespace {

class ScriptIdentity : public ScriptTest {};

// Identity belongs to the file, not to its name or its bytes: both kinds of link match, while a
// copy with equal text doesn't.
TEST_F(ScriptIdentity, EveryNameOfTheScriptIsTheScript) {
    const std::string text = "begin\nend\n";
    SourceFile& script = open_script(text, "app.rc");
    ASSERT_EQ(link(path("app.rc").c_str(), path("hard.rc").c_str()), 0);
    // The relative target is resolved from the link's own folder, where app.rc stands.
    ASSERT_EQ(symlink("app.rc", path("soft.rc").c_str()), 0);
    write_file("other.rc", text); // the same bytes, another file
    EXPECT_TRUE(path_is_script_file(path("app.rc").c_str(), &script));
    EXPECT_TRUE(path_is_script_file(path("hard.rc").c_str(), &script));
    EXPECT_TRUE(path_is_script_file(path("soft.rc").c_str(), &script));
    EXPECT_FALSE(path_is_script_file(path("other.rc").c_str(), &script));
    // A name without a file can't be the script, and with no script given even its own path
    // doesn't match.
    EXPECT_FALSE(path_is_script_file(path("missing.rc").c_str(), &script));
    EXPECT_FALSE(path_is_script_file(path("app.rc").c_str(), nullptr));
}

TEST_F(ScriptIdentity, ClassicTargetRefusesAHardLinkAndEmptiesAnotherFile) {
    const std::string text = "begin\nend\n";
    SourceFile& script = open_script(text, "app.rc");
    ASSERT_EQ(link(path("app.rc").c_str(), path("hard.rc").c_str()), 0);
    write_file("old.msg", "earlier bytes");
    const OutputTarget classic = classic_output_target();

    const std::string hard = path("hard.rc");
    const OutputOpened refused =
        classic.open(classic.context, OutputRequest{hard.c_str(), &script});
    EXPECT_EQ(refused.fd, -1);
    EXPECT_EQ(refused.reason, kOutputIsScript);
    EXPECT_STREQ(output_failure_text(refused.reason), "it is the script being compiled");
    close_if_open();
    // Read back through the first name: both names share one file, so emptying it through hard.rc
    // would leave 0 bytes here instead of 10.
    std::FILE* f = std::fopen(path("app.rc").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Zero-filled and larger than the 10 bytes of text, so the bytes read end in a null for the
    // string comparison.
    char back[64] = {};
    EXPECT_EQ(std::fread(back, 1, sizeof back, f), text.size());
    std::fclose(f);
    EXPECT_EQ(std::string(back), text);

    const std::string old = path("old.msg");
    const OutputOpened opened = classic.open(classic.context, OutputRequest{old.c_str(), nullptr});
    ASSERT_GE(opened.fd, 0);
    // Seeking to the end returns the file's size, which was 13 bytes before the target opened it.
    EXPECT_EQ(lseek(opened.fd, 0, SEEK_END), 0) << "created or emptied, as \"w+b\" does";
    // An opened descriptor belongs to the caller, who must close it.
    close(opened.fd);
}

} // namespace
