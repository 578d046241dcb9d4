/*
 * Turns a 24-bit colour into terminal escapes and text. append_swatch picks the escape for the
 * depth it is given, asks nearest_xterm256 for an index when 256 colours must do, and ends with
 * the hex form at every depth. The index is found by setting the best point of the colour cube
 * against the grey ramp, by squared distance.
 */
#include "velkdump/swatch.h"

#include <cstdio>

namespace format = velkrc::format;

namespace {

inline constexpr char kSwatchCells[] = "      "; // six blanks on the colour
inline constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
inline constexpr int kCubeStart = 16;
inline constexpr int kGreyStart = 232; // 24 greys, 8 to 238 in steps of 10

int squared(int n) {
    return n * n;
}

// The index of the cube level nearest to `level`.
int nearest_cube_level(int level) {
    // A tie keeps the lower level: 115 is 20 away from both 95 and 135 and gives index 1, the
    // level 95.
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (squared(kCubeLevels[i] - level) < squared(kCubeLevels[best] - level)) best = i;
    return best;
}

int distance(format::Rgb8 c, int red, int green, int blue) {
    return squared(c.red - red) + squared(c.green - green) + squared(c.blue - blue);
}

} // namespace

void append_hex_color(std::string& out, format::Rgb8 color) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", unsigned{color.red}, unsigned{color.green},
                  unsigned{color.blue});
    out += hex;
}

uint8_t nearest_xterm256(format::Rgb8 color) {
    const int r = nearest_cube_level(color.red);
    const int g = nearest_cube_level(color.green);
    const int b = nearest_cube_level(color.blue);
    // Rounding each channel alone finds the best cube point, since the distance is a sum over
    // channels. (128, 128, 128) gives 16 + 36*2 + 6*2 + 2 = 102 at distance 147; grey 12 then
    // matches exactly and wins with 244.
    int best = kCubeStart + 36 * r + 6 * g + b;
    int best_distance = distance(color, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
    for (int i = 0; i < 24; ++i) {
        const int grey = 8 + 10 * i;
        const int d = distance(color, grey, grey, grey);
        if (d < best_distance) {
            best = kGreyStart + i;
            best_distance = d;
        }
    }
    return static_cast<uint8_t>(best);
}

void append_swatch(std::string& out, format::Rgb8 color, ColorDepth depth) {
    char escape[32];
    switch (depth) {
    case ColorDepth::none: break;
    case ColorDepth::xterm256:
        std::snprintf(escape, sizeof escape, "\033[48;5;%um", unsigned{nearest_xterm256(color)});
        out += escape;
        break;
    case ColorDepth::truecolor:
        std::snprintf(escape, sizeof escape, "\033[48;2;%u;%u;%um", unsigned{color.red},
                      unsigned{color.green}, unsigned{color.blue});
        out += escape;
        break;
    }
    if (depth != ColorDepth::none) {
        out += kSwatchCells;
        out += "\033[0m ";
    }
    append_hex_color(out, color);
}
