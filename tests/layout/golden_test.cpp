// Golden pairs: each golden/NAME.input laid out gives golden/NAME.golden byte
// for byte, and each .golden laid out again is unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "layout/layout.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns as they are. A file that cannot be opened gives an empty
// string, which the test catches for a golden file.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string formatted(const std::string& text) {
    std::string out;
    ScriptPieces pieces;
    // A failed expectation does not stop the function, so the caller still gets whatever text was
    // made.
    EXPECT_EQ(format_script(text, "golden", out, pieces), FormatStatus::FORMATTED);
    return out;
}

TEST(Golden, EveryInputGivesItsGoldenAndEveryGoldenStaysAsItIs) {
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(VELK_GOLDEN_DIR))
        if (entry.path().extension() == ".input") inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    // Without a lower bound, a wrong or empty folder would let the loop below pass with nothing
    // compared.
    ASSERT_GE(inputs.size(), 10u);
    for (const fs::path& input : inputs) {
        fs::path golden = input;
        golden.replace_extension(".golden");
        SCOPED_TRACE(input.filename().string());
        const std::string want = read_bytes(golden);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(formatted(read_bytes(input)), want);
        EXPECT_EQ(formatted(want), want);
    }
}

} // namespace
