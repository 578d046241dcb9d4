// The four properties of a layout (script_properties.h) over every script of
// the end-to-end suite without an error, and over generated scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "layout/layout.h"
#include "tests/e2e/harness.h"
#include "tests/layout/generated_scripts.h"
#include "tests/layout/script_properties.h"

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Properties, HoldForEveryScriptOfTheSuite) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(VELK_E2E_CASES_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".test")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int scripts = 0;
    int clean = 0;
    for (const fs::path& file : files) {
        e2e::CaseFile parsed;
        std::string error;
        ASSERT_TRUE(e2e::parse_case(read_bytes(file), parsed, error)) << file << ": " << error;
        for (const e2e::Entry& input : parsed.runs.front().run.inputs) {
            if (input.kind != e2e::EntryKind::File) continue;
            ++scripts;
            bool checked = false;
            EXPECT_EQ(layout_property_failure(input.content, &checked), "")
                << file.filename() << ", " << input.path << ":\n"
                << input.content;
            clean += checked ? 1 : 0;
        }
    }
    // Many of the suite's scripts have errors, but not all: a layout that refused
    // every script would check nothing.
    EXPECT_GT(scripts, 150);
    EXPECT_GT(clean, 50);
}

// Every script velkdump prints in the suite, as its case expects it, is in the layout already.
TEST(Layout, VelkdumpOutputIsLaidOutAlready) {
    int scripts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(VELK_E2E_CASES_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".test") continue;
        e2e::CaseFile parsed;
        std::string error;
        ASSERT_TRUE(e2e::parse_case(read_bytes(entry.path()), parsed, error)) << error;
        for (const e2e::Case& run : parsed.runs) {
            if (run.run.program != "velkdump" || run.status != 0 ||
                run.out.rfind("begin\n", 0) != 0)
                continue;
            std::string out;
            ScriptPieces pieces;
            ASSERT_EQ(format_script(run.out, "dump", out, pieces), FormatStatus::FORMATTED)
                << entry.path() << ":\n"
                << run.out;
            EXPECT_EQ(out, run.out) << entry.path();
            ++scripts;
        }
    }
    EXPECT_GE(scripts, 5);
}

TEST(Properties, HoldForGeneratedScripts) {
    int clean = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        const std::string script = generated_script(seed);
        bool checked = false;
        EXPECT_EQ(layout_property_failure(script, &checked), "") << "seed " << seed << ":\n"
                                                                 << script;
        clean += checked ? 1 : 0;
    }
    // The generator writes scripts without errors.
    EXPECT_EQ(clean, 400);
}

} // namespace
