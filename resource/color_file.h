#pragma once
#include <cstddef>
#include <cstdint>

#include "resource/resource_file.h"

// The two tables of a color file, each in the order of its statements.

enum class RgbType : uint16_t { palette_rgb = 1, rgb = 2, wincol = 4 };

struct ColorView {
    int16_t number;
    RgbType type;
    int16_t first;
    int16_t second; // 0 for wincol
    int16_t third;  // 0 for wincol
};

struct VelkColorView {
    int16_t first;
    int16_t second;
};

// Record counts; 0 for a file that is no color file.
size_t color_count(const ResourceFile& file);
size_t velkcol_count(const ResourceFile& file);

// False when `index` is past the table's end.
bool color_record(const ResourceFile& file, size_t index, ColorView& color);
bool velkcol_record(const ResourceFile& file, size_t index, VelkColorView& velkcol);
