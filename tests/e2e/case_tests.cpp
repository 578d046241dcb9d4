// One test per case file under cases/, found when the program starts, so a
// new case file needs no change here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;

// The test behind one case file. It passes when run_case_file returns an empty report.
class CaseFileTest : public testing::Test {
  public:
    explicit CaseFileTest(std::string path) : path_(std::move(path)) {}
    void TestBody() override {
        const std::string report = e2e::run_case_file(path_);
        EXPECT_TRUE(report.empty()) << path_ << "\n" << report;
    }

  private:
    std::string path_;
};

// Test filters treat '-', ':', '*', '?' and '.' specially; keep names plain.
std::string plain_name(const std::string& text) {
    std::string name;
    for (char c : text) {
        // Bytes outside these ranges become '_' one by one, so "a-b.c" turns into "a_b_c".
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        name += plain ? c : '_';
    }
    return name.empty() ? "_" : name;
}

// Collects the `.test` files below root and registers one test for each.
void register_cases(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".test") files.push_back(it->path());
    }
    // Directory iteration has no fixed order; sorting keeps the order of registration the same
    // between machines.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const fs::path group = file.parent_path().lexically_relative(root);
        // The folder names the suite: files right in root go to "top", those in "a/b" to "a_b".
        const std::string suite = plain_name(group == "." ? "top" : group.generic_string());
        const std::string name = plain_name(file.stem().string());
        const std::string path = file.string();
        // The path is also given as the test's source location. The lambda holds its own copy,
        // because it is called only once the tests run.
        testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, path.c_str(), 1,
                              [path]() -> testing::Test* { return new CaseFileTest(path); });
    }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests have to be registered before RUN_ALL_TESTS starts.
    register_cases(VELK_E2E_CASES_DIR);
    return RUN_ALL_TESTS();
}
