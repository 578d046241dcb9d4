// The main() of every GoogleTest program here: GoogleTest's own, and a
// listener that leaves the reason of each skipped test in the build's
// skip-notes folder, from where ctest prints it at the end of the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class SkipNotes : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override {
        const testing::TestResult& result = *test.result();
        if (!result.Skipped()) return;
        std::string reason = "no reason given";
        for (int i = 0; i < result.total_part_count(); ++i) {
            const testing::TestPartResult& part = result.GetTestPartResult(i);
            if (part.skipped() && part.message()[0] != '\0') reason = part.message();
        }
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        std::error_code ignored;
        std::filesystem::create_directories(VELKRC_SKIP_NOTES, ignored);
        std::ofstream(std::string(VELKRC_SKIP_NOTES) + "/" + name) << reason << "\n";
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new SkipNotes);
    return RUN_ALL_TESTS();
}
