#pragma once
#include <cstdint>
#include <string>

#include "format/color_value.h"

// A colour as a terminal shows it, and as text.

enum class ColorDepth {
    none,      // no escapes: the colour as #rrggbb
    xterm256,  // the nearest of the 256 colours of an xterm
    truecolor, // 24 bits
};

// The colour as `#rrggbb`, lower-case.
void append_hex_color(std::string& out, velkrc::format::Rgb8 color);

// The index among the 256 colours of the cube or the grey ramp (16 to 255)
// nearest to `color`; the first 16 are left out, since every terminal sets
// them as it likes.
uint8_t nearest_xterm256(velkrc::format::Rgb8 color);

// A swatch: cells in the colour, followed by its #rrggbb; without colour only
// the #rrggbb.
void append_swatch(std::string& out, velkrc::format::Rgb8 color, ColorDepth depth);
