#include "velkls/colors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "format/color_value.h"
#include "velkls/analysis.h"
#include "velkls/compile_memory.h"
#include "velkls/json_positions.h"

namespace format = velkrc::format;

namespace {

// A color statement as the writing pass told it, with the places of its numbers.
struct ColorStatement {
    format::RgbType type;
    int16_t values[3];
    size_t value_start[3]; // first byte of each number
    size_t value_end[3];   // one past its last byte
    bool numbers;          // each of the three places held a number symbol
};

struct ColorCollector {
    std::vector<ColorStatement> statements;
    std::vector<int64_t> number_starts; // every number symbol's first byte, in script order
};

ColorCollector& collector(void* state) {
    return *static_cast<ColorCollector*>(state);
}

void on_symbol(void* state, const Symbol& sym, const ReportPlace& place) {
    if (place.known && sym.type == SymbolType::NUM)
        collector(state).number_starts.push_back(place.begin.offset);
}

void on_color(void* state, const ColorEvent& e) {
    ColorCollector& c = collector(state);
    ColorStatement s{static_cast<format::RgbType>(e.rgb_type), {}, {}, {}, true};
    const int read = s.type == format::RgbType::wincol ? 1 : 3;
    for (int i = 0; i < 3; ++i) {
        s.values[i] = e.values[i];
        const ReportPlace& p = e.value_places[i];
        if (i >= read) continue;
        if (!p.known) {
            s.numbers = false;
            continue;
        }
        s.value_start[i] = static_cast<size_t>(p.begin.offset);
        s.value_end[i] = static_cast<size_t>(p.end.offset) + 1;
        // Another symbol in a number's place stores the number read before it:
        // a swatch there would rewrite a word or a text.
        s.numbers = s.numbers && std::binary_search(c.number_starts.begin(), c.number_starts.end(),
                                                    p.begin.offset);
    }
    c.statements.push_back(s);
}

// The color statements of the document, in script order.
std::vector<ColorStatement> color_statements(const TextDocument& doc) {
    ColorCollector c;
    const CompileListener listener{&c,      nullptr,  nullptr, nullptr,  nullptr,
                                   nullptr, on_color, nullptr, on_symbol};
    CompileRun run;
    if (!compile_in_memory(doc.text, uri_path(doc.uri), run, CompileMode::Check, &listener))
        return {};
    return std::move(c.statements);
}

bool has_swatch(const ColorStatement& s, format::Rgb8& color) {
    return s.numbers && format::record_color(s.type, s.values, color);
}

// A channel of the protocol's colour, 0 to 1, as a level of 0 to `most`.
bool read_channel(const Json& color, const char* name, int16_t most, int16_t& level) {
    const auto found = color.find(name);
    if (found == color.end() || !found->is_number()) return false;
    const double value = std::clamp(found->get<double>(), 0.0, 1.0);
    level = static_cast<int16_t>(std::lround(value * most));
    return true;
}

} // namespace

Json document_colors(const FeatureContext& ctx, const TextDocument& doc) {
    Json list = Json::array();
    for (const ColorStatement& s : color_statements(doc)) {
        format::Rgb8 color{};
        if (!has_swatch(s, color)) continue;
        list.push_back(
            Json{{"range", range_json(doc, s.value_start[0], s.value_end[2], ctx.encoding)},
                 {"color",
                  {{"red", color.red / 255.0},
                   {"green", color.green / 255.0},
                   {"blue", color.blue / 255.0},
                   {"alpha", 1}}}});
    }
    return list;
}

bool color_presentations(const FeatureContext& ctx, const TextDocument& doc, const Json& params,
                         Json& result, std::string& problem) {
    const Json color = params.is_object() ? params.value("color", Json()) : Json();
    Position start{}, end{};
    if (!read_range(params, start, end)) {
        problem = "params.range is missing or not a range";
        return false;
    }
    if (!color.is_object()) {
        problem = "params.color is missing or not a colour";
        return false;
    }
    size_t from = offset_of(doc, start, ctx.encoding);
    size_t to = offset_of(doc, end, ctx.encoding);
    if (from > to) std::swap(from, to);
    result = Json::array();
    for (const ColorStatement& s : color_statements(doc)) {
        format::Rgb8 shown{};
        // The statement whose numbers the range touches; a picker's edit may
        // have left the range on the first number alone.
        if (!has_swatch(s, shown) || to < s.value_start[0] || from > s.value_end[2]) continue;
        const int16_t most = format::level_max(s.type);
        int16_t levels[3] = {};
        if (!read_channel(color, "red", most, levels[0]) ||
            !read_channel(color, "green", most, levels[1]) ||
            !read_channel(color, "blue", most, levels[2])) {
            problem = "params.color needs red, green and blue as numbers";
            return false;
        }
        Json edits = Json::array();
        for (int i = 0; i < 3; ++i)
            edits.push_back(
                Json{{"range", range_json(doc, s.value_start[i], s.value_end[i], ctx.encoding)},
                     {"newText", std::to_string(levels[i])}});
        const std::string label = std::to_string(levels[0]) + " " + std::to_string(levels[1]) +
                                  " " + std::to_string(levels[2]);
        Json others = Json::array({edits[1], edits[2]});
        result.push_back(
            Json{{"label", label}, {"textEdit", edits[0]}, {"additionalTextEdits", others}});
        break;
    }
    return true;
}

std::string color_hover_text(const ColorEvent& e) {
    const auto type = static_cast<format::RgbType>(e.rgb_type);
    const char* word = type == format::RgbType::palette_rgb ? "palettergb"
                       : type == format::RgbType::rgb       ? "rgb"
                                                            : "wincol";
    std::string text = "color " + std::to_string(e.number) + " " + word;
    for (int i = 0; i < (type == format::RgbType::wincol ? 1 : 3); ++i) {
        text += ' ';
        text += std::to_string(e.values[i]);
    }
    format::Rgb8 color{};
    char hex[8];
    if (format::record_color(type, e.values, color)) {
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", unsigned{color.red}, unsigned{color.green},
                      unsigned{color.blue});
        text += ": ";
        text += hex;
        if (type == format::RgbType::palette_rgb) text += ", levels of 0 to 63 scaled to 0 to 255";
    } else if (type == format::RgbType::wincol) {
        text += ": an index, not a colour";
    } else {
        text += type == format::RgbType::rgb ? ": no colour, a level lies outside 0 to 255"
                                             : ": no colour, a level lies outside 0 to 63";
    }
    const format::ColorRecord record{e.number, type, e.values[0], e.values[1], e.values[2]};
    uint8_t bytes[format::kColorRecordSize];
    format::encode_color_record(bytes, record);
    text += "\ncolor record " + std::to_string(e.index) + ", 10 bytes at offset " +
            std::to_string(format::color_record_offset(e.index)) + " of the file:";
    for (const uint8_t byte : bytes) {
        std::snprintf(hex, sizeof hex, " %02x", unsigned{byte});
        text += hex;
    }
    return text;
}
