/*
 * Checks the body of a color file image and hands out its records by index. Validation reads the
 * two counts into the file record and proves that the image has exactly the size they call for;
 * the lookups then compare an index with those counts and decode straight from the bytes, so they
 * rely on validation having passed.
 */
#include "resource/color_file.h"

#include "resource/error_text.h"
#include "resource/load_errors.h"
#include "resource/validate.h"

namespace velkrc {
namespace {

const uint8_t* color_at(const ResourceFile& file, size_t index) {
    return file.bytes.data() + format::color_record_offset(static_cast<int32_t>(index));
}

const uint8_t* velkcol_at(const ResourceFile& file, size_t index) {
    return file.bytes.data() +
           format::velkcol_record_offset(file.color_count, static_cast<int32_t>(index));
}

// The position is not checked here; the caller must have matched the image size to the counts
// first.
bool check_color_record(const ResourceFile& file, size_t index, std::string& error) {
    const ColorView color = format::decode_color_record(color_at(file, index));
    const auto type = static_cast<uint16_t>(color.type);
    if (!format::is_rgb_type(type)) {
        return fail(error, kErrColorType, file.name.c_str(), index, unsigned{type});
    }
    if (color.type == RgbType::wincol && (color.second != 0 || color.third != 0)) {
        return fail(error, kErrColorWincol, file.name.c_str(), index);
    }
    return true;
}

} // namespace

bool validate_color_file(ResourceFile& file, std::string& error) {
    const size_t size = file.bytes.size();
    const char* name = file.name.c_str();
    if (size < format::kColorHeaderSize) {
        return fail(error, kErrNoHeader, name, size, format::kColorHeaderSize);
    }
    file.color_count = format::get_i16le(file.bytes.data() + format::kColorCountOffset);
    file.velkcol_count = format::get_i16le(file.bytes.data() + format::kVelkColorCountOffset);
    const int colors = file.color_count;
    const int velkcols = file.velkcol_count;
    // Refused before the size is worked out, since a negative count would put the velkcol table
    // and the end of the file at false offsets.
    if (colors < 0 || velkcols < 0) return fail(error, kErrColorNegative, name, colors, velkcols);
    // 2 colors and 3 velkcols need 8 + 2 * 10 + 3 * 4 = 40 bytes; one byte more or less is
    // refused.
    const auto expected =
        static_cast<size_t>(format::color_file_size(file.color_count, file.velkcol_count));
    if (size != expected) return fail(error, kErrColorSize, name, size, colors, velkcols, expected);
    // Only color records are checked: a velkcol record is two plain numbers with no value refused.
    for (size_t i = 0; i < size_t(colors); ++i) {
        if (!check_color_record(file, i, error)) return false;
    }
    return true;
}

size_t color_count(const ResourceFile& file) {
    return file.kind == FileKind::color ? size_t(file.color_count) : 0;
}

size_t velkcol_count(const ResourceFile& file) {
    return file.kind == FileKind::color ? size_t(file.velkcol_count) : 0;
}

std::optional<ColorView> color_record(const ResourceFile& file, size_t index) {
    if (index >= color_count(file)) return std::nullopt;
    return format::decode_color_record(color_at(file, index));
}

std::optional<VelkColorView> velkcol_record(const ResourceFile& file, size_t index) {
    if (index >= velkcol_count(file)) return std::nullopt;
    return format::decode_velkcol_record(velkcol_at(file, index));
}

} // namespace velkrc
