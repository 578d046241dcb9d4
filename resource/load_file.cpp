#include <cstdio>

#include "resource/error_text.h"
#include "resource/load_errors.h"
#include "resource/resource_file.h"
#include "resource/validate.h"

namespace format = velkrc::format;

namespace {

void clear_file(ResourceFile& file) {
    file.bytes.clear();
    file.records.clear();
    file.kind = ResourceKind::message;
    file.slot_count = 0;
    file.data_start = 0;
    file.color_count = 0;
    file.velkcol_count = 0;
}

bool validate_header(ResourceFile& file, std::string& error) {
    const size_t size = file.bytes.size();
    if (size < format::kIndexedHeaderSize) {
        return fail(error, kErrNoHeader, file.name.c_str(), size, format::kIndexedHeaderSize);
    }
    const uint16_t magic = format::get_u16le(file.bytes.data() + format::kMagicOffset);
    if (magic != format::RESOURCE_MAGIC) return fail(error, kErrBadMagic, file.name.c_str(), magic);
    const uint16_t kind = format::get_u16le(file.bytes.data() + format::kKindOffset);
    if (!format::is_file_kind(kind)) return fail(error, kErrBadKind, file.name.c_str(), kind);
    file.kind = static_cast<ResourceKind>(kind);
    return true;
}

bool validate_body(ResourceFile& file, std::string& error) {
    switch (file.kind) {
    case ResourceKind::message:
        return validate_index(file, error) && validate_slots_in_data(file, error) &&
               validate_message_records(file, error);
    case ResourceKind::menu:
        return validate_index(file, error) && validate_slots_in_data(file, error) &&
               validate_menu_records(file, error);
    case ResourceKind::color: return validate_color_file(file, error);
    }
    return false;
}

} // namespace

bool load_resource(ResourceFile& file, const char* name, const uint8_t* data, size_t size,
                   std::string& error) {
    clear_file(file);
    file.name = name;
    error.clear();
    if (size > kMaxResourceFileSize) {
        return fail(error, kErrTooLarge, file.name.c_str(), kMaxResourceFileSize);
    }
    if (size > 0) file.bytes.assign(data, data + size);
    if (validate_header(file, error) && validate_body(file, error)) return true;
    clear_file(file);
    return false;
}

bool load_resource_file(ResourceFile& file, const char* path, std::string& error) {
    clear_file(file);
    file.name = path;
    std::FILE* stream = std::fopen(path, "rb");
    if (stream == nullptr) return fail(error, kErrCannotOpen, path);
    // One byte past the limit tells a too-large file from one exactly at it,
    // and a bounded read cannot hang on an endless device.
    std::vector<uint8_t> image(kMaxResourceFileSize + 1);
    const size_t got = std::fread(image.data(), 1, image.size(), stream);
    const bool broken = std::ferror(stream) != 0;
    std::fclose(stream);
    if (broken) return fail(error, kErrCannotRead, path);
    if (got > kMaxResourceFileSize) return fail(error, kErrTooLarge, path, kMaxResourceFileSize);
    return load_resource(file, path, image.data(), got, error);
}

const char* resource_kind_name(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::message: return "message";
    case ResourceKind::menu: return "menu";
    case ResourceKind::color: return "color";
    }
    return "unknown";
}
