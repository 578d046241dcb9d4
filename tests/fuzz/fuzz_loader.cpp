// The loader library on arbitrary file bytes. A file it accepts must hand out
// only views that lie inside its bytes; every view is read in full, so that a
// view past the end shows up under AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "resource/resource.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "fuzz_loader: %s\n", what);
    std::abort();
}

volatile unsigned sink;

void touch(const ResourceFile& file, std::string_view text) {
    const auto* first = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* begin = file.bytes.data();
    if (!text.empty() && (first < begin || first + text.size() > begin + file.bytes.size())) {
        finding("view outside the file's bytes");
    }
    unsigned sum = 0;
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    sink = sum;
}

void walk_indexed(const ResourceFile& file) {
    for (size_t r = 0; r < file.records.size(); ++r) {
        if (file.kind == ResourceKind::message) {
            touch(file, record_message_text(file, r));
            continue;
        }
        MainMenuView menu;
        LineInputView input;
        const bool is_menu = record_main_menu(file, r, menu);
        const bool is_input = record_line_input(file, r, input);
        if (is_menu == is_input) finding("menu record of neither or both sorts");
        if (is_menu) {
            touch(file, menu.title);
            for (const MenuItemView& item : menu.items)
                touch(file, item.text);
        } else {
            touch(file, input.prompt);
            touch(file, input.default_text);
            touch(file, input.format);
        }
    }
    // One number past the index too: it has no slot.
    for (uint32_t n = 0; n <= slot_count(file); ++n) {
        const auto number = static_cast<uint16_t>(n);
        const int32_t record = slot_record(file, number);
        if (record >= static_cast<int32_t>(file.records.size())) finding("slot names no record");
        std::string_view text;
        if (message_text(file, number, text)) touch(file, text);
        MainMenuView menu;
        if (menu_main_menu(file, number, menu)) touch(file, menu.title);
        LineInputView input;
        if (menu_line_input(file, number, input)) touch(file, input.format);
    }
}

void walk_colors(const ResourceFile& file) {
    const size_t colors = color_count(file);
    const size_t velkcols = velkcol_count(file);
    ColorView color;
    VelkColorView velkcol;
    for (size_t i = 0; i < colors; ++i)
        if (!color_record(file, i, color)) finding("announced color record missing");
    for (size_t j = 0; j < velkcols; ++j)
        if (!velkcol_record(file, j, velkcol)) finding("announced velkcol record missing");
    if (color_record(file, colors, color) || velkcol_record(file, velkcols, velkcol)) {
        finding("record past the end of its table");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResourceFile file;
    std::string error;
    if (!load_resource(file, "fuzz.bin", size == 0 ? nullptr : data, size, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) {
            finding("refusal without a one-line error text");
        }
        if (!file.bytes.empty() || !file.records.empty()) finding("refused file not left empty");
        return 0;
    }
    if (file.bytes.size() != size) finding("loaded bytes differ in size");
    if (file.kind == ResourceKind::color) {
        walk_colors(file);
    } else {
        walk_indexed(file);
    }
    return 0;
}
