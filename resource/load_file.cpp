/*
 * Turns a path, an open stream or a block of bytes into a checked ResourceFile or an error text.
 * Each entry point hands on to the next, path to stream to bytes, so the size limit, header and
 * body checks are applied in load_resource alone. The checks fill the file record as they go, and
 * the first one to fail ends the load with its message and no file.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "resource/error_text.h"
#include "resource/load_errors.h"
#include "resource/resource_file.h"
#include "resource/validate.h"

namespace velkrc {
namespace {

LoadResult refused(std::string error) {
    return {std::nullopt, std::move(error)};
}

bool validate_header(ResourceFile& file, std::string& error) {
    const size_t size = file.bytes.size();
    // Six bytes is the shorter of the two headers; a color file needs 8, which validate_color_file
    // checks for itself.
    if (size < format::kIndexedHeaderSize) {
        return fail(error, kErrNoHeader, file.name.c_str(), size, format::kIndexedHeaderSize);
    }
    const uint16_t magic = format::get_u16le(file.bytes.data() + format::kMagicOffset);
    if (magic != format::RESOURCE_MAGIC) return fail(error, kErrBadMagic, file.name.c_str(), magic);
    const uint16_t kind = format::get_u16le(file.bytes.data() + format::kKindOffset);
    if (!format::is_file_kind(kind)) return fail(error, kErrBadKind, file.name.c_str(), kind);
    file.kind = static_cast<FileKind>(kind);
    return true;
}

// && stops at the first failure, and the order matters: validate_index sets the data start that
// the slot check measures from.
bool validate_body(ResourceFile& file, std::string& error) {
    switch (file.kind) {
    case FileKind::message:
        return validate_index(file, error) && validate_slots_in_data(file, error) &&
               validate_message_records(file, error);
    case FileKind::menu:
        return validate_index(file, error) && validate_slots_in_data(file, error) &&
               validate_menu_records(file, error);
    case FileKind::color: return validate_color_file(file, error);
    }
    return false;
}

} // namespace

LoadResult load_resource(std::string_view name, std::span<const uint8_t> bytes) {
    ResourceFile file;
    file.name = name;
    std::string error;
    // Checked before the copy, so an oversized block costs no further memory.
    if (bytes.size() > kMaxResourceFileSize) {
        fail(error, kErrTooLarge, file.name.c_str(), kMaxResourceFileSize);
        return refused(std::move(error));
    }
    file.bytes.assign(bytes.begin(), bytes.end());
    if (!validate_header(file, error) || !validate_body(file, error)) {
        return refused(std::move(error));
    }
    // Needs the slot count and the records, so it waits for the body checks; a color file just
    // gets -1.
    resolve_first_number(file);
    return {std::move(file), ""};
}

LoadResult load_resource_stream(std::FILE* stream, std::string_view name) {
    // One byte past the limit tells a too-large file from one exactly at it,
    // and a bounded read cannot hang on an endless device.
    std::vector<uint8_t> image(kMaxResourceFileSize + 1);
    const size_t got = std::fread(image.data(), 1, image.size(), stream);
    std::string error;
    if (std::ferror(stream) != 0) {
        const std::string label(name);
        fail(error, kErrCannotRead, label.c_str(), std::strerror(errno));
        return refused(std::move(error));
    }
    // Only the bytes read are passed on; load_resource copies them, so the buffer may go when this
    // returns.
    return load_resource(name, std::span<const uint8_t>(image.data(), got));
}

LoadResult load_resource_file(const std::string& path) {
    std::string error;
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) {
        fail(error, kErrCannotOpen, path.c_str(), std::strerror(errno));
        return refused(std::move(error));
    }
    LoadResult result = load_resource_stream(stream, path);
    std::fclose(stream);
    return result;
}

const char* file_kind_name(FileKind kind) {
    switch (kind) {
    case FileKind::message: return "message";
    case FileKind::menu: return "menu";
    case FileKind::color: return "color";
    }
    return "unknown";
}

} // namespace velkrc
