/*
 * Cuts the data area of a menu file into records, finds out which of two layouts each one has, and
 * later hands a record out as a view of its fields. Loading goes through validate_menu_records,
 * which needs slot_count and data_start to be set and leaves the extents and forms in
 * file.records. The readers take a record index from an entry or a slot, check it against that
 * list and parse the bytes again on each call. Both phases share the same two parsers, so what was
 * accepted at load is what gets read.
 */
#include "resource/menu_file.h"

#include <algorithm>

#include "resource/error_text.h"
#include "resource/load_errors.h"
#include "resource/record_cursor.h"
#include "resource/slots.h"
#include "resource/validate.h"

namespace velkrc {
namespace {

// Record offsets count from the data area, while the cursor indexes the whole file, so data_start
// is added once here.
RecordCursor record_cursor(const ResourceFile& file, const DataRecord& record) {
    const size_t start = file.data_start + record.offset;
    return {file.bytes.data(), start, start + record.size};
}

// Parses a main menu that must end exactly at the cursor's end. `menu` may be
// null when only the shape matters.
bool parse_main_menu(RecordCursor cur, MainMenuView* menu) {
    // The cursor is a copy, so the caller can try another parser from the same start. On failure
    // `menu` may be partly filled and must be dropped.
    std::string_view title;
    uint8_t count = 0;
    if (!take_counted_text(cur, title) || !take_u8(cur, count)) return false;
    if (menu != nullptr) {
        menu->title = title;
        menu->items.clear();
    }
    for (unsigned i = 0; i < count; ++i) {
        MenuItemView item{};
        if (!take_counted_text(cur, item.text) || !take_u8(cur, item.value)) return false;
        if (menu != nullptr) menu->items.push_back(item);
    }
    // Leftover bytes mean failure, which is what lets the extent decide the form. Title "Hi" and
    // one item "A" take 4 + 1 + 3 + 1 = 9 bytes; a tenth byte would make this false.
    return cur.at == cur.end;
}

// The && chain takes the fields in file order and stops at the first that does not fit. `input` is
// written only after the whole record has parsed.
bool parse_line_input(RecordCursor cur, LineInputView* input) {
    LineInputView parsed{};
    const bool whole = take_counted_text(cur, parsed.prompt) && take_u8(cur, parsed.first) &&
                       take_u8(cur, parsed.second) && take_counted_text(cur, parsed.default_text) &&
                       take_counted_text(cur, parsed.format) && cur.at == cur.end;
    if (whole && input != nullptr) *input = parsed;
    return whole;
}

// Every record begins where some slot points, the first one at 0; each runs up
// to the next such place or the end of the file.
std::vector<DataRecord> menu_extents(const ResourceFile& file) {
    const size_t data = file.bytes.size() - file.data_start;
    std::vector<uint32_t> starts;
    if (data > 0) starts.push_back(0);
    for (uint16_t number = 0; number < file.slot_count; ++number) {
        starts.push_back(read_slot(file, number));
    }
    // Several slots may hold the same offset, and 0 may already be in the list, so duplicates go
    // before sizes are taken. With 30 data bytes and slots 12, 0, 12, the starts become 0 and 12,
    // and the sizes 12 and 18.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::vector<DataRecord> records;
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : data;
        // The form is a placeholder until classify_menu_record sets it.
        records.push_back({starts[i], static_cast<uint32_t>(end - starts[i]), MenuForm::main_menu});
    }
    return records;
}

bool classify_menu_record(const ResourceFile& file, DataRecord& record, std::string& error) {
    const bool main = parse_main_menu(record_cursor(file, record), nullptr);
    const bool line = parse_line_input(record_cursor(file, record), nullptr);
    if (!main && !line) {
        return fail(error, kErrMenuShape, file.name.c_str(), size_t{record.offset},
                    size_t{record.size});
    }
    record.form = main ? MenuForm::main_menu : MenuForm::line_input;
    return true;
}

// Returns null unless the file is a menu file, the index is in range and the stored form matches.
// The pointer leads into file.records.
const DataRecord* menu_record(const ResourceFile& file, std::optional<uint32_t> record,
                              MenuForm form) {
    if (file.kind != FileKind::menu || !record || *record >= file.records.size()) return nullptr;
    const DataRecord& found = file.records[*record];
    return found.form == form ? &found : nullptr;
}

std::optional<MainMenuView> main_menu_of(const ResourceFile& file, std::optional<uint32_t> record) {
    const DataRecord* found = menu_record(file, record, MenuForm::main_menu);
    MainMenuView menu;
    // The texts in the view point into file.bytes; only the item list is the caller's own.
    if (found == nullptr || !parse_main_menu(record_cursor(file, *found), &menu)) {
        return std::nullopt;
    }
    return menu;
}

std::optional<LineInputView> line_input_of(const ResourceFile& file,
                                           std::optional<uint32_t> record) {
    const DataRecord* found = menu_record(file, record, MenuForm::line_input);
    LineInputView input{};
    if (found == nullptr || !parse_line_input(record_cursor(file, *found), &input)) {
        return std::nullopt;
    }
    return input;
}

} // namespace

bool validate_menu_records(ResourceFile& file, std::string& error) {
    file.records = menu_extents(file);
    for (DataRecord& record : file.records) {
        if (!classify_menu_record(file, record, error)) return false;
    }
    return true;
}

std::optional<MainMenuView> main_menu(const ResourceFile& file, const Entry& entry) {
    return main_menu_of(file, entry.record);
}

std::optional<LineInputView> line_input(const ResourceFile& file, const Entry& entry) {
    return line_input_of(file, entry.record);
}

std::optional<MainMenuView> main_menu_by_slot(const ResourceFile& file, uint16_t number) {
    return main_menu_of(file, slot_record(file, number));
}

std::optional<LineInputView> line_input_by_slot(const ResourceFile& file, uint16_t number) {
    return line_input_of(file, slot_record(file, number));
}

} // namespace velkrc
