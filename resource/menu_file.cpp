#include "resource/menu_file.h"

#include <algorithm>

#include "resource/error_text.h"
#include "resource/indexed_file.h"
#include "resource/load_errors.h"
#include "resource/record_cursor.h"
#include "resource/validate.h"

namespace {

RecordCursor record_cursor(const ResourceFile& file, const DataRecord& record) {
    const size_t start = file.data_start + record.offset;
    return {file.bytes.data(), start, start + record.size};
}

// Parses a main menu that must end exactly at the cursor's end. `menu` may be
// null when only the shape matters.
bool parse_main_menu(RecordCursor cur, MainMenuView* menu) {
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
    return cur.at == cur.end;
}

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
        starts.push_back(slot_value(file, number));
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::vector<DataRecord> records;
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : data;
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

} // namespace

bool validate_menu_records(ResourceFile& file, std::string& error) {
    file.records = menu_extents(file);
    for (DataRecord& record : file.records) {
        if (!classify_menu_record(file, record, error)) return false;
    }
    return true;
}

bool record_main_menu(const ResourceFile& file, size_t record, MainMenuView& menu) {
    if (file.kind != ResourceKind::menu || record >= file.records.size()) return false;
    const DataRecord& rec = file.records[record];
    if (rec.form != MenuForm::main_menu) return false;
    return parse_main_menu(record_cursor(file, rec), &menu);
}

bool record_line_input(const ResourceFile& file, size_t record, LineInputView& input) {
    if (file.kind != ResourceKind::menu || record >= file.records.size()) return false;
    const DataRecord& rec = file.records[record];
    if (rec.form != MenuForm::line_input) return false;
    return parse_line_input(record_cursor(file, rec), &input);
}

bool menu_main_menu(const ResourceFile& file, uint16_t number, MainMenuView& menu) {
    if (file.kind != ResourceKind::menu) return false;
    const int32_t record = slot_record(file, number);
    return record >= 0 && record_main_menu(file, static_cast<size_t>(record), menu);
}

bool menu_line_input(const ResourceFile& file, uint16_t number, LineInputView& input) {
    if (file.kind != ResourceKind::menu) return false;
    const int32_t record = slot_record(file, number);
    return record >= 0 && record_line_input(file, static_cast<size_t>(record), input);
}
