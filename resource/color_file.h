#pragma once
#include <cstddef>
#include <optional>

#include "resource/resource_file.h"

// The two tables of a color file, each in the order of its statements.
namespace velkrc {

using format::RgbType;
using ColorView = format::ColorRecord;         // number, RGB type, three values
using VelkColorView = format::VelkColorRecord; // two values

// Record counts; 0 for a file that is no color file.
size_t color_count(const ResourceFile& file);
size_t velkcol_count(const ResourceFile& file);

// Record `index` of its table; nothing when `index` is past the table's end
// (always, for a file that is no color file).
std::optional<ColorView> color_record(const ResourceFile& file, size_t index);
std::optional<VelkColorView> velkcol_record(const ResourceFile& file, size_t index);

} // namespace velkrc
