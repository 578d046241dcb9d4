#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/resource_format.h"

// A compiled message, menu or color file, read whole into memory and checked
// against its layout before anything in it is handed out. Once loaded, every
// view the accessors return points into `bytes` and stays valid for as long as
// the record lives unchanged.

// No file velkrc writes comes near this; a bigger one is refused unread.
inline constexpr size_t kMaxResourceFileSize = size_t{1} << 20;

using ResourceKind = velkrc::format::FileKind;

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
    ResourceKind kind;
    uint16_t slot_count;             // message and menu files
    size_t data_start;               // file offset of the data area (message and menu files)
    std::vector<DataRecord> records; // message and menu files, in data-area order
    int16_t color_count;             // color files
    int16_t velkcol_count;           // color files
};

// Loads a file image of `size` bytes at `data` (null is allowed when size is 0);
// the bytes are copied. On failure returns false, leaves one line naming the
// file and the fault in `error`, and leaves `file` empty.
bool load_resource(ResourceFile& file, const char* name, const uint8_t* data, size_t size,
                   std::string& error);

// Reads the file at `path` and loads it as load_resource does.
bool load_resource_file(ResourceFile& file, const char* path, std::string& error);

const char* resource_kind_name(ResourceKind kind); // "message", "menu" or "color"
