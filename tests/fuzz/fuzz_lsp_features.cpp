// The language server's features on random documents. The first three bytes
// choose the position encoding, an edit or none, one request and its place
// (colour requests included);
// the rest is a small script. The script is analysed as an opened document
// is, perhaps changed and analysed again, and asked the one request straight
// from the features, past the protocol's framing and JSON, which
// fuzz_lsp_messages covers: so each input costs little and many run. Every
// diagnostic must lie in the document, and every range in a reply too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "velkls/analysis.h"
#include "velkls/colors.h"
#include "velkls/features.h"
#include "velkls/rpc/json_out.h"
#include "velkls/text_document.h"

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_lsp_features: %s\n  %.600s\n", what, detail.c_str());
    std::abort();
}

// A reply written as the server streams it, read back.
template <typename Write>
Json written(Write write) {
    JsonOut out = json_to_string();
    write(out);
    const Json reply = Json::parse(out.text, nullptr, false);
    if (reply.is_discarded()) finding("a reply that is not JSON", out.text);
    return reply;
}

// Every "line" of every position in a reply must name a line of the text.
void check_positions(const Json& value, int64_t lines, const Json& reply) {
    if (value.is_object()) {
        for (const char* key : {"line", "startLine", "endLine"}) {
            const auto it = value.find(key);
            if (it != value.end() && it->is_number_integer() &&
                (it->get<int64_t>() < 0 || it->get<int64_t>() >= lines))
                finding("a position outside the document",
                        reply.dump(-1, ' ', false, Json::error_handler_t::replace));
        }
    }
    if (value.is_structured())
        for (const Json& child : value)
            check_positions(child, lines, reply);
}

void check_diagnostics(const Analysis& analysis, const TextDocument& doc) {
    for (const Diagnostic& d : analysis.diagnostics)
        if (d.start > d.end || d.end > doc.text.size() + 1)
            finding("a diagnostic outside the document", d.code);
}

// The requests an input may ask, one each.
enum class Ask : uint8_t {
    Symbols,
    Folding,
    Hover,
    Completion,
    CodeAction,
    Colors,
    ColorPresentation,
    Count
};

// The document's parts as a request builds them, with a focus or without.
Analysis parts_of(const TextDocument& doc, size_t focus = kWholeOutline) {
    Analysis parts;
    analyze_text(doc.text, "/w/f.rc", parts, AnalysisDepth::Parts, focus);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t flags = data[0];
    const PositionEncoding encoding =
        (flags & 1) != 0 ? PositionEncoding::Utf8 : PositionEncoding::Utf16;
    const bool edit = (flags & 2) != 0;
    const auto ask = static_cast<Ask>((flags >> 2) % static_cast<uint8_t>(Ask::Count));
    // A line near the top or past the end, a character near the start or far out.
    const Position pos{data[1] & 0x7F, data[2] < 0xF0 ? data[2] % 40 : 1000};
    TextDocument doc;
    doc.uri = "file:///w/f.rc";
    doc.version = 1;
    set_text(doc, std::string(reinterpret_cast<const char*>(data + 3), size - 3));
    Analysis analysis;
    analyze_text(doc.text, "/w/f.rc", analysis);
    check_diagnostics(analysis, doc);
    if (edit) {
        // An edit that crosses lines at the request's place, as didChange makes it.
        replace_range(doc, pos, Position{pos.line + 1, 0}, "\"x\n1 ", encoding);
        analyze_text(doc.text, "/w/f.rc", analysis);
        check_diagnostics(analysis, doc);
    }
    const FeatureContext ctx{encoding};
    const size_t offset = offset_of(doc, pos, encoding);
    Json reply;
    switch (ask) {
    case Ask::Symbols:
        reply =
            written([&](JsonOut& out) { write_document_symbols(out, ctx, doc, parts_of(doc)); });
        break;
    case Ask::Folding:
        reply = written(
            [&](JsonOut& out) { write_folding_ranges(out, ctx, doc, parts_of(doc, kFoldsOnly)); });
        break;
    case Ask::Hover: reply = hover(ctx, doc, parts_of(doc, offset), offset); break;
    case Ask::Completion: reply = completion(ctx, doc, parts_of(doc, offset), offset); break;
    case Ask::Colors: reply = document_colors(ctx, doc); break;
    case Ask::ColorPresentation: {
        // A colour picked from the input's own bytes, for the statement on the place's line.
        const Json params = {
            {"textDocument", {{"uri", doc.uri}}},
            {"color",
             {{"red", data[1] / 255.0}, {"green", data[2] / 255.0}, {"blue", 0.5}, {"alpha", 1}}},
            {"range",
             {{"start", {{"line", pos.line}, {"character", 0}}},
              {"end", {{"line", pos.line}, {"character", pos.character}}}}}};
        std::string problem;
        if (!color_presentations(ctx, doc, params, reply, problem))
            finding("a well-formed colour request was refused", problem);
        break;
    }
    case Ask::CodeAction:
    case Ask::Count: {
        const size_t line_start = offset_of(doc, Position{pos.line, 0}, encoding);
        const std::vector<QuickFix> fixes =
            quick_fixes(doc, analysis, std::min(line_start, offset), std::max(line_start, offset));
        reply = written([&](JsonOut& out) { write_code_actions(out, ctx, doc, fixes); });
        break;
    }
    }
    check_positions(reply, static_cast<int64_t>(doc.line_starts.size()), reply);
    return 0;
}
