#include "resource/color_file.h"

#include "resource/byte_reader.h"
#include "resource/error_text.h"
#include "resource/load_errors.h"
#include "resource/validate.h"

namespace {

inline constexpr size_t kColorRecordSize = 10;
inline constexpr size_t kVelkColorRecordSize = 4;

size_t color_offset(size_t index) {
    return kColorHeaderSize + kColorRecordSize * index;
}

size_t velkcol_offset(const ResourceFile& file, size_t index) {
    return color_offset(size_t(file.color_count)) + kVelkColorRecordSize * index;
}

ColorView read_color(const ResourceFile& file, size_t index) {
    const uint8_t* bytes = file.bytes.data();
    const size_t at = color_offset(index);
    return {get_i16le(bytes, at), static_cast<RgbType>(get_u16le(bytes, at + 2)),
            get_i16le(bytes, at + 4), get_i16le(bytes, at + 6), get_i16le(bytes, at + 8)};
}

bool check_color_record(const ResourceFile& file, size_t index, std::string& error) {
    const uint16_t type = get_u16le(file.bytes.data(), color_offset(index) + 2);
    if (type != 1 && type != 2 && type != 4) {
        return fail(error, kErrColorType, file.name.c_str(), index, unsigned{type});
    }
    const ColorView color = read_color(file, index);
    if (color.type == RgbType::wincol && (color.second != 0 || color.third != 0)) {
        return fail(error, kErrColorWincol, file.name.c_str(), index);
    }
    return true;
}

} // namespace

bool validate_color_file(ResourceFile& file, std::string& error) {
    const size_t size = file.bytes.size();
    const char* name = file.name.c_str();
    if (size < kColorHeaderSize) return fail(error, kErrNoHeader, name, size, kColorHeaderSize);
    file.color_count = get_i16le(file.bytes.data(), 4);
    file.velkcol_count = get_i16le(file.bytes.data(), 6);
    const int colors = file.color_count;
    const int velkcols = file.velkcol_count;
    if (colors < 0 || velkcols < 0) return fail(error, kErrColorNegative, name, colors, velkcols);
    const size_t expected = velkcol_offset(file, size_t(velkcols));
    if (size != expected) return fail(error, kErrColorSize, name, size, colors, velkcols, expected);
    for (size_t i = 0; i < size_t(colors); ++i) {
        if (!check_color_record(file, i, error)) return false;
    }
    return true;
}

size_t color_count(const ResourceFile& file) {
    return file.kind == ResourceKind::color ? size_t(file.color_count) : 0;
}

size_t velkcol_count(const ResourceFile& file) {
    return file.kind == ResourceKind::color ? size_t(file.velkcol_count) : 0;
}

bool color_record(const ResourceFile& file, size_t index, ColorView& color) {
    if (index >= color_count(file)) return false;
    color = read_color(file, index);
    return true;
}

bool velkcol_record(const ResourceFile& file, size_t index, VelkColorView& velkcol) {
    if (index >= velkcol_count(file)) return false;
    const size_t at = velkcol_offset(file, index);
    velkcol = {get_i16le(file.bytes.data(), at), get_i16le(file.bytes.data(), at + 2)};
    return true;
}
