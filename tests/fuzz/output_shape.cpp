#include "tests/fuzz/output_shape.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr uint16_t kMagic = 100;
constexpr size_t kIndexedHeader = 6;
constexpr size_t kColorHeader = 8;
constexpr size_t kColorRecord = 10;
constexpr size_t kVelkcolRecord = 4;
constexpr size_t kMenuZeroOnly = 8; // a zero slot behind a header never written
constexpr uint32_t kMaxSlots = 32767;

uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// A text of L - 1 non-zero bytes and its zero, behind a length (of `width` bytes) of L.
bool text_fits(const std::vector<uint8_t>& b, size_t text, size_t length, size_t end) {
    if (length < 1 || text + length > end) return false;
    for (size_t i = text; i + 1 < text + length; ++i)
        if (b[i] == 0) return false;
    return b[text + length - 1] == 0;
}

// Message records tile the data area: each a 16-bit length and its text.
const char* message_fault(const std::vector<uint8_t>& b, size_t data, std::vector<size_t>& starts) {
    size_t at = data;
    while (at < b.size()) {
        if (at + 2 > b.size()) return "message record cut inside its length";
        const size_t length = u16(b, at);
        if (!text_fits(b, at + 2, length, b.size())) return "message record text malformed";
        starts.push_back(at - data);
        at += 2 + length;
    }
    return nullptr;
}

// One counted text at `at`; the offset behind it, or 0 when it does not fit before `end`.
size_t counted_text_end(const std::vector<uint8_t>& b, size_t at, size_t end) {
    if (at >= end) return 0;
    const size_t length = b[at];
    return text_fits(b, at + 1, length, end) ? at + 1 + length : 0;
}

bool main_menu_fills(const std::vector<uint8_t>& b, size_t at, size_t end) {
    at = counted_text_end(b, at, end);
    if (at == 0 || at >= end) return false;
    const unsigned items = b[at++];
    for (unsigned i = 0; i < items; ++i) {
        at = counted_text_end(b, at, end);
        if (at == 0 || at >= end) return false;
        ++at; // the item's value
    }
    return at == end;
}

bool line_input_fills(const std::vector<uint8_t>& b, size_t at, size_t end) {
    at = counted_text_end(b, at, end);
    if (at == 0 || at + 2 > end) return false;
    at = counted_text_end(b, at + 2, end);
    if (at == 0) return false;
    at = counted_text_end(b, at, end);
    return at == end;
}

// Menu records carry no tag: the stretch between two slot offsets must be one
// main menu or one line input, exactly.
const char* menu_fault(const std::vector<uint8_t>& b, size_t data, std::vector<size_t>& starts) {
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t from = data + starts[i];
        const size_t to = i + 1 < starts.size() ? data + starts[i + 1] : b.size();
        if (!main_menu_fills(b, from, to) && !line_input_fills(b, from, to)) {
            return "menu record is neither a main menu nor a line input";
        }
    }
    return nullptr;
}

const char* indexed_fault(const std::vector<uint8_t>& b, uint16_t kind, RunFacts facts) {
    if (facts.largest_mode) return "message or menu file written in largest mode";
    const uint32_t slots = u16(b, 4);
    if (slots < 2 || slots > kMaxSlots) return "slot count out of range";
    const size_t data = kIndexedHeader + 2 * size_t{slots};
    if (b.size() < data) return "file shorter than its index";
    if (b.size() == data) return facts.quiet ? "no data area after a quiet run" : nullptr;

    std::vector<size_t> slot_offsets;
    for (uint32_t k = 0; k < slots; ++k) {
        const size_t offset = u16(b, kIndexedHeader + 2 * k);
        if (offset >= b.size() - data) return "slot points past the data area";
        slot_offsets.push_back(offset);
    }
    std::sort(slot_offsets.begin(), slot_offsets.end());
    slot_offsets.erase(std::unique(slot_offsets.begin(), slot_offsets.end()), slot_offsets.end());
    // The first record's slot holds 0, like every unused one.
    if (slot_offsets.front() != 0) return "no slot points at the first record";

    if (kind == 2) return menu_fault(b, data, slot_offsets);
    std::vector<size_t> starts;
    if (const char* fault = message_fault(b, data, starts)) return fault;
    // Every record was written for a claimed slot, and every slot names a record.
    if (starts != slot_offsets) return "slots and message records disagree";
    return nullptr;
}

const char* color_fault(const std::vector<uint8_t>& b, RunFacts facts) {
    if (b.size() < kColorHeader) return "color file shorter than its header";
    const auto colors = static_cast<int16_t>(u16(b, 4));
    const auto velkcols = static_cast<int16_t>(u16(b, 6));
    if (colors < 0 || velkcols < 0) return "negative count in a color file";
    const size_t announced = kColorHeader + kColorRecord * static_cast<size_t>(colors) +
                             kVelkcolRecord * static_cast<size_t>(velkcols);
    // A section that stops early leaves fewer records, never more.
    if (b.size() > announced) return "color file longer than its header announces";
    if (!facts.quiet) return nullptr;
    if (b.size() != announced) return "color file length differs from its header after a quiet run";
    for (int i = 0; i < colors; ++i) {
        const size_t at = kColorHeader + kColorRecord * static_cast<size_t>(i);
        const uint16_t type = u16(b, at + 2);
        if (type != 1 && type != 2 && type != 4) return "color record of an unknown RGB type";
        if (type == 4 && (u16(b, at + 6) != 0 || u16(b, at + 8) != 0)) {
            return "wincol record with values behind its first";
        }
    }
    return nullptr;
}

} // namespace

const char* output_shape_fault(const std::vector<uint8_t>& b, RunFacts facts) {
    if (b.empty()) return facts.quiet ? "empty output after a quiet run" : nullptr;
    if (b.size() == kMenuZeroOnly &&
        std::all_of(b.begin(), b.end(), [](uint8_t x) { return x == 0; })) {
        if (facts.largest_mode) return "menu file written in largest mode";
        return facts.quiet ? "menu without a number above 0 after a quiet run" : nullptr;
    }
    if (b.size() < kIndexedHeader) return "file shorter than any header";
    if (u16(b, 0) != kMagic) return "bad magic";
    const uint16_t kind = u16(b, 2);
    if (kind == 1 || kind == 2) return indexed_fault(b, kind, facts);
    if (kind == 3) return color_fault(b, facts);
    return "unknown kind";
}
