// The loader library on arbitrary file bytes. A file it accepts must hand out
// only views that lie inside its bytes; every view is read in full, so that a
// view past the end shows up under AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "resource/resource.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "fuzz_loader: %s\n", what);
    std::abort();
}

// Volatile makes the store in touch an effect the compiler must keep, so it cannot drop the
// summing loop and with it the reads that AddressSanitizer watches.
volatile unsigned sink;

using velkrc::ResourceFile;

// The bounds are checked before any byte is read. An empty view passes wherever it points, as
// nothing is read from it. A view may end exactly at the end: in a 10-byte file, offset 8 with
// length 2 passes, and length 3 aborts.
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

void touch_menu(const ResourceFile& file, const std::optional<velkrc::MainMenuView>& menu) {
    if (!menu) return;
    touch(file, menu->title);
    for (const velkrc::MenuItemView& item : menu->items)
        touch(file, item.text);
}

void touch_input(const ResourceFile& file, const std::optional<velkrc::LineInputView>& input) {
    if (!input) return;
    touch(file, input->prompt);
    touch(file, input->default_text);
    touch(file, input->format);
}

// Numbers must rise strictly, so a duplicate is a finding too, and looking each number up must
// give back the very entry the list holds.
void walk_indexed(const ResourceFile& file) {
    uint16_t previous = 0;
    // Number 0 may come first: without this flag it would fail the comparison with the initial
    // previous of 0.
    bool first = true;
    for (const velkrc::Entry& entry : velkrc::entries(file)) {
        if (entry.record >= file.records.size()) finding("entry names no record");
        if (!first && entry.number <= previous) finding("entries out of number order");
        if (velkrc::find_entry(file, entry.number) != entry) finding("lookup differs from list");
        first = false;
        previous = entry.number;
        if (file.kind == velkrc::FileKind::message) {
            const auto text = velkrc::message_text(file, entry);
            if (!text) finding("message entry without a text");
            touch(file, *text);
            continue;
        }
        const auto menu = velkrc::main_menu(file, entry);
        const auto input = velkrc::line_input(file, entry);
        // Equal flags mean that both readers took the record or both refused it; exactly one must
        // accept, and the touch call for the other then returns at once.
        if (menu.has_value() == input.has_value()) finding("menu record of neither or both sorts");
        touch_menu(file, menu);
        touch_input(file, input);
    }
    // One number past the index too: it has no slot.
    for (uint32_t n = 0; n <= velkrc::slot_count(file); ++n) {
        // The loop counter has 32 bits because a 16-bit one would wrap at a slot count of 65535
        // and never end.
        const auto number = static_cast<uint16_t>(n);
        // An empty result is no finding here, and all three lookups run whatever the file's kind;
        // only views that do come back are checked.
        if (const auto text = velkrc::message_text_by_slot(file, number)) touch(file, *text);
        touch_menu(file, velkrc::main_menu_by_slot(file, number));
        touch_input(file, velkrc::line_input_by_slot(file, number));
    }
}

// With 3 color records, indexes 0, 1 and 2 must each give a record and index 3 none; the second
// table follows the same rule.
void walk_colors(const ResourceFile& file) {
    const size_t colors = velkrc::color_count(file);
    const size_t velkcols = velkrc::velkcol_count(file);
    for (size_t i = 0; i < colors; ++i)
        if (!velkrc::color_record(file, i)) finding("announced color record missing");
    for (size_t j = 0; j < velkcols; ++j)
        if (!velkrc::velkcol_record(file, j)) finding("announced velkcol record missing");
    if (velkrc::color_record(file, colors) || velkrc::velkcol_record(file, velkcols)) {
        finding("record past the end of its table");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const velkrc::LoadResult loaded =
        velkrc::load_resource("fuzz.bin", std::span<const uint8_t>(data, size));
    if (!loaded) {
        // Refusing the bytes is a normal outcome, provided the error text is neither empty nor
        // broken by a newline.
        if (loaded.error.empty() || loaded.error.find('\n') != std::string::npos) {
            finding("refusal without a one-line error text");
        }
        return 0;
    }
    if (!loaded.error.empty()) finding("error text beside a loaded file");
    const ResourceFile& file = *loaded.file;
    if (file.bytes.size() != size) finding("loaded bytes differ in size");
    if (file.kind == velkrc::FileKind::color) {
        walk_colors(file);
    } else {
        walk_indexed(file);
    }
    return 0;
}
