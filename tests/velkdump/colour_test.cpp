// The colour a record shows, and its nearest among a terminal's 256 colours.
#include <gtest/gtest.h>

#include <cstdlib>

#include "format/color_value.h"
#include "velkdump/swatch.h"

namespace {

using velkrc::format::palette_to_rgb_level;
using velkrc::format::Rgb8;
using velkrc::format::rgb_to_palette_level;

// Every palette level scaled up comes back as itself, and every level of
// 0..255 goes to the palette level whose scaled value lies nearest to it.
TEST(PaletteLevels, ScaleUpAndRoundBack) {
    EXPECT_EQ(palette_to_rgb_level(0), 0);
    EXPECT_EQ(palette_to_rgb_level(42), 170);
    EXPECT_EQ(palette_to_rgb_level(63), 255);
    for (int16_t level = 0; level <= 63; ++level)
        EXPECT_EQ(rgb_to_palette_level(palette_to_rgb_level(level)), level) << level;
    for (int c = 0; c <= 255; ++c) {
        const int chosen = rgb_to_palette_level(static_cast<uint8_t>(c));
        const int error = std::abs(c * 63 - chosen * 255);
        for (int other = 0; other <= 63; ++other)
            EXPECT_LE(error, std::abs(c * 63 - other * 255)) << c << " took " << chosen;
    }
}

TEST(RecordColor, OnlyLevelsInTheTypesRangeMakeAColour) {
    using velkrc::format::RgbType;
    struct Case {
        RgbType type;
        int16_t values[3];
        bool has_colour;
        Rgb8 colour;
    };
    const Case cases[] = {
        {RgbType::rgb, {200, 100, 50}, true, {200, 100, 50}},
        {RgbType::rgb, {0, 255, 0}, true, {0, 255, 0}},
        {RgbType::rgb, {256, 0, 0}, false, {}},
        {RgbType::rgb, {0, 0, -1}, false, {}},
        {RgbType::palette_rgb, {0, 0, 42}, true, {0, 0, 170}},
        {RgbType::palette_rgb, {1, 32, 62}, true, {4, 130, 251}},
        {RgbType::palette_rgb, {64, 0, 0}, false, {}},
        {RgbType::wincol, {14, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        Rgb8 got{1, 2, 3};
        ASSERT_EQ(velkrc::format::record_color(c.type, c.values, got), c.has_colour)
            << c.values[0] << " " << c.values[1] << " " << c.values[2];
        if (!c.has_colour) continue;
        EXPECT_EQ(got.red, c.colour.red);
        EXPECT_EQ(got.green, c.colour.green);
        EXPECT_EQ(got.blue, c.colour.blue);
    }
}

// The cube's levels are 0, 95, 135, 175, 215, 255 (index 16 + 36 r + 6 g + b),
// the greys 8 to 238 in steps of 10 (232 to 255).
TEST(Xterm256, NearestOfCubeAndGreys) {
    struct Case {
        Rgb8 colour;
        int index;
    };
    const Case cases[] = {
        {{0, 0, 0}, 16},
        {{255, 255, 255}, 231},
        {{95, 135, 175}, 16 + 36 * 1 + 6 * 2 + 3},
        {{200, 100, 50}, 16 + 36 * 4 + 6 * 1 + 1}, // 215, 95, 95
        {{0, 0, 170}, 16 + 3},                     // 175
        {{128, 128, 128}, 232 + 12},               // the grey 128, nearer than 135
        {{8, 8, 8}, 232},
        {{245, 245, 245}, 255}, // the grey 238, nearer than 255
        {{250, 250, 250}, 231}, // 255, nearer than the grey 238
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearest_xterm256(c.colour), c.index)
            << int{c.colour.red} << " " << int{c.colour.green} << " " << int{c.colour.blue};
}

} // namespace
