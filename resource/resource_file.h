#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/resource_format.h"

// A compiled message, menu or color file, read whole into memory and checked
// against its layout before anything in it is handed out. Once loaded, every
// view the calls of this library return points into `bytes` and stays valid
// for as long as the ResourceFile lives unchanged.
namespace velkrc {

using format::FileKind;

// No file velkrc writes comes near this; a bigger one is refused unread.
inline constexpr size_t kMaxResourceFileSize = size_t{1} << 20;

// The two sorts of menu record. The file stores no tag for them: the loader
// takes a record's extent from where the slots point and the file's end, and
// the sort is the one that fills it exactly. Never both: a main menu with items
// ends in a text's zero byte and a value that a line input would need to be
// that text's zero, and one without items is too short to be a line input.
enum class MenuForm : uint8_t { main_menu, line_input };

// One record of the data area of a message or menu file, in file order.
struct DataRecord {
    uint32_t offset; // from the first byte of the data area
    uint32_t size;   // bytes, up to the next record or the end of the file
    MenuForm form;   // menu files only
};

struct ResourceFile {
    std::string name;           // as given to the loader, used in every error text
    std::vector<uint8_t> bytes; // the whole file
    FileKind kind = FileKind::message;
    // Message and menu files.
    uint16_t slot_count = 0;
    size_t data_start = 0;           // file offset of the data area
    std::vector<DataRecord> records; // in data-area order
    // The number given to the first record (see Entry in indexed_file.h), -1
    // when no slot holds 0 or the data area is empty.
    int32_t first_number = -1;
    bool first_ambiguous = false;
    // Color files.
    int16_t color_count = 0;
    int16_t velkcol_count = 0;
};

// Either a loaded file or the reason it was refused.
struct LoadResult {
    std::optional<ResourceFile> file; // set when the file follows its layout
    std::string error;                // else one line "NAME: what is wrong"; "" on success

    explicit operator bool() const { return file.has_value(); }
};

// Checks the bytes (copied) against the layout their header names. On success
// `file` is set, named `name`, and `error` is empty; otherwise `file` is empty
// and `error` is one line, "NAME: ...", naming the first fault found (a file
// larger than kMaxResourceFileSize is refused unread).
LoadResult load_resource(std::string_view name, std::span<const uint8_t> bytes);

// Reads the file at `path` and loads it as load_resource does. A file that
// cannot be opened or read gives "PATH: cannot open the file: REASON" or
// "PATH: cannot read the file: REASON", with the system's reason.
LoadResult load_resource_file(const std::string& path);

// Reads `stream` to its end (at most one byte more than kMaxResourceFileSize)
// and loads what it held under `name`; the stream stays open.
LoadResult load_resource_stream(std::FILE* stream, std::string_view name);

// "message", "menu" or "color"; "unknown" for a value that names no kind.
const char* file_kind_name(FileKind kind);

} // namespace velkrc
