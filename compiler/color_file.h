#pragma once
#include <cstdint>

#include "compiler/binary_file.h"
#include "format/color_layout.h"

// Writing a color file (layout in format/color_layout.h): the header at
// offset 0 and every record straight at its final offset.
void write_color_header(BinaryFile& file, int16_t colors, int16_t velkcols);
void write_color_record(BinaryFile& file, int32_t index, const velkrc::format::ColorRecord& record);
void write_velkcol_record(BinaryFile& file, int16_t colors, int32_t index,
                          const velkrc::format::VelkColorRecord& record);
