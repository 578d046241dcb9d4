#include "velkls/formatting.h"

#include <algorithm>
#include <vector>

#include "layout/layout.h"
#include "velkls/json_positions.h"

namespace {

// The line of a byte, from 1, as the layout counts lines: at line feeds.
int64_t line_of(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
}

Json edits(const FeatureContext& ctx, const TextDocument& doc,
           const std::vector<LineRange>* ranges) {
    Json list = Json::array();
    std::string laid_out;
    ScriptPieces pieces;
    if (format_script(doc.text, "<document>", laid_out, pieces, ranges) !=
            FormatStatus::FORMATTED ||
        laid_out == doc.text)
        return list;
    const std::vector<std::string_view> before = split_lines(doc.text);
    const std::vector<std::string_view> after = split_lines(laid_out);
    // Where each line of the document begins, and where the text ends.
    std::vector<size_t> starts{0};
    for (const std::string_view line : before)
        starts.push_back(starts.back() + line.size());
    for (const LineChange& change : line_changes(before, after)) {
        std::string text;
        for (int64_t i = 0; i < change.lines; ++i)
            text += after[static_cast<size_t>(change.after_first + i)];
        const size_t from = starts[static_cast<size_t>(change.first)];
        const size_t to = starts[static_cast<size_t>(change.first + change.count)];
        list.push_back(
            Json{{"range", range_json(doc, from, to, ctx.encoding)}, {"newText", std::move(text)}});
    }
    return list;
}

} // namespace

Json formatting_edits(const FeatureContext& ctx, const TextDocument& doc) {
    return edits(ctx, doc, nullptr);
}

Json range_formatting_edits(const FeatureContext& ctx, const TextDocument& doc, size_t from,
                            size_t to) {
    // A range that ends at the start of a line does not take that line in.
    const int64_t first = line_of(doc.text, from);
    int64_t last = line_of(doc.text, to);
    if (to > from && to <= doc.text.size() && doc.text[to - 1] == '\n') --last;
    const std::vector<LineRange> ranges{LineRange{first, std::max(first, last)}};
    return edits(ctx, doc, &ranges);
}
