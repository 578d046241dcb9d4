#pragma once
#include <cstddef>
#include <cstdint>

#include "resource/resource_file.h"

// The two tables of a color file, each in the order of its statements.

using RgbType = velkrc::format::RgbType;
using ColorView = velkrc::format::ColorRecord;
using VelkColorView = velkrc::format::VelkColorRecord;

// Record counts; 0 for a file that is no color file.
size_t color_count(const ResourceFile& file);
size_t velkcol_count(const ResourceFile& file);

// False when `index` is past the table's end.
bool color_record(const ResourceFile& file, size_t index, ColorView& color);
bool velkcol_record(const ResourceFile& file, size_t index, VelkColorView& velkcol);
