#pragma once
#include <cstdint>

#include "format/color_layout.h"

// The colour a color record shows on a screen of 8 bits a channel. An rgb
// record holds such levels itself. A palettergb record is read as a 6-bit
// palette register reads its levels, 0 to 63, so its levels are scaled up.
// A wincol record holds an index, not a colour.
namespace velkrc::format {

inline constexpr int16_t kRgbLevelMax = 255;
inline constexpr int16_t kPaletteLevelMax = 63;

struct Rgb8 {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The nearest of 0..255 to a palette level of 0..63.
constexpr uint8_t palette_to_rgb_level(int16_t level) {
    return static_cast<uint8_t>((level * kRgbLevelMax + kPaletteLevelMax / 2) / kPaletteLevelMax);
}

// The nearest palette level to a level of 0..255; palette_to_rgb_level's inverse.
constexpr int16_t rgb_to_palette_level(uint8_t level) {
    return static_cast<int16_t>((level * kPaletteLevelMax + kRgbLevelMax / 2) / kRgbLevelMax);
}

// The highest value each channel of a record of this type may hold; 0 for a
// type that holds no colour.
constexpr int16_t level_max(RgbType type) {
    switch (type) {
    case RgbType::rgb: return kRgbLevelMax;
    case RgbType::palette_rgb: return kPaletteLevelMax;
    case RgbType::wincol: return 0;
    }
    return 0;
}

// The colour of a record's three values; false when the type holds no
// colour or a value lies outside the type's range.
constexpr bool record_color(RgbType type, const int16_t (&values)[3], Rgb8& color) {
    const int16_t most = level_max(type);
    if (most == 0) return false;
    uint8_t levels[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (values[i] < 0 || values[i] > most) return false;
        levels[i] = type == RgbType::palette_rgb ? palette_to_rgb_level(values[i])
                                                 : static_cast<uint8_t>(values[i]);
    }
    color = Rgb8{levels[0], levels[1], levels[2]};
    return true;
}

constexpr bool record_color(const ColorRecord& record, Rgb8& color) {
    const int16_t values[3] = {record.first, record.second, record.third};
    return record_color(record.type, values, color);
}

} // namespace velkrc::format
