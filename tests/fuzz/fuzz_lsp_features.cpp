// The language server's features on random documents: the input is a script.
// It is opened, changed by a few edits at places taken from its own bytes, and
// every feature is asked about places all over it. Each request must get a
// result, never an error, and every range in a reply must lie in the document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fuzz/lsp_session.h"
#include "velkls/rpc/jsonrpc.h"
#include "velkls/text_document.h"

namespace {

[[noreturn]] void finding(const char* what, const std::string& reply) {
    std::fprintf(stderr, "fuzz_lsp_features: %s\n  reply: %.600s\n", what, reply.c_str());
    std::abort();
}

std::string request(int id, const char* method, Json params) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string notification(const char* method, Json params) {
    return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump(
        -1, ' ', false, Json::error_handler_t::replace);
}

// Every "line" of every position in a reply must name a line of the text.
void check_positions(const Json& value, int64_t lines, const std::string& reply) {
    if (value.is_object()) {
        for (const char* key : {"line", "startLine", "endLine"}) {
            const auto it = value.find(key);
            if (it != value.end() && it->is_number_integer() &&
                (it->get<int64_t>() < 0 || it->get<int64_t>() >= lines))
                finding("a position outside the document", reply);
        }
    }
    if (value.is_structured())
        for (const Json& child : value)
            check_positions(child, lines, reply);
}

Json where(int64_t line, int64_t character) {
    return Json{{"line", line}, {"character", character}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool utf8 = (data[0] & 1) != 0;
    // JSON carries UTF-8 only; the editor would have decoded other bytes.
    const std::string text = Json(std::string(reinterpret_cast<const char*>(data + 1), size - 1))
                                 .dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::string doc = Json::parse(text).get<std::string>();
    // Every message goes to the whole server at once, as an editor's burst
    // would: its reader thread, its queue and its publication before replies.
    std::string input;
    auto send = [&input](const std::string& body) { input += framed(body); };
    Json init = {{"capabilities", Json::object()}};
    if (utf8) init["capabilities"]["general"]["positionEncodings"] = Json::array({"utf-8"});
    send(request(1, "initialize", init));
    const Json td = {{"uri", "file:///f.rc"}};
    send(notification(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", "file:///f.rc"}, {"version", 1}, {"languageId", "velkrc"}, {"text", doc}}}}));
    int64_t lines = 1;
    for (char c : doc)
        if (c == '\n') ++lines;
    // An edit that crosses lines, taken from the input's own bytes.
    const int64_t a = data[0] % (lines + 1), b = data[size - 1] % 7;
    send(notification("textDocument/didChange",
                      {{"textDocument", {{"uri", "file:///f.rc"}, {"version", 2}}},
                       {"contentChanges",
                        Json::array({{{"range", {{"start", where(a, b)}, {"end", where(a + 1, 0)}}},
                                      {"text", "\"x\n1 "}}})}}));
    // The lines of the text as the server has it after the edit.
    TextDocument edited{"file:///f.rc", 2, "", {}};
    set_text(edited, doc);
    replace_range(edited, {a, b}, {a + 1, 0}, "\"x\n1 ",
                  utf8 ? PositionEncoding::Utf8 : PositionEncoding::Utf16);
    lines = static_cast<int64_t>(edited.line_starts.size());
    int id = 10;
    send(request(id++, "textDocument/documentSymbol", {{"textDocument", td}}));
    send(request(id++, "textDocument/foldingRange", {{"textDocument", td}}));
    send(request(id++, "textDocument/diagnostic", {{"textDocument", td}}));
    send(request(id++, "textDocument/documentColor", {{"textDocument", td}}));
    // A picked colour for the first colour of the whole text.
    send(request(id++, "textDocument/colorPresentation",
                 {{"textDocument", td},
                  {"color", {{"red", 0.5}, {"green", 0.25}, {"blue", 1}, {"alpha", 1}}},
                  {"range", {{"start", where(0, 0)}, {"end", where(lines, 0)}}}}));
    // Places on the first lines and past the end. Each request compiles the
    // script again, so the places are few and code actions go by 4 lines.
    for (int64_t line = 0; line < 12; ++line) {
        for (int64_t ch : {0, 3, 200}) {
            const Json pos = where(line < 10 ? line : lines + line, ch);
            send(request(id++, "textDocument/hover", {{"textDocument", td}, {"position", pos}}));
            send(request(id++, "textDocument/completion",
                         {{"textDocument", td}, {"position", pos}}));
        }
        if (line % 4 != 0) continue;
        send(request(id++, "textDocument/codeAction",
                     {{"textDocument", td},
                      {"range", {{"start", where(line, 0)}, {"end", where(line + 4, 0)}}},
                      {"context", {{"diagnostics", Json::array()}}}}));
    }
    send(request(id++, "shutdown", Json()));
    send(notification("exit", Json()));
    int status = 0;
    const std::vector<std::string> out = serve_frames(input, status);
    if (status != 0) finding("the server did not end with shutdown and exit", "");
    // One answer to each request (and to initialize), and one publication:
    // the changes were queued together and compiled once.
    size_t answers = 0, publications = 0;
    for (const std::string& o : out) {
        const Json reply = Json::parse(o, nullptr, false);
        if (!reply.is_discarded() && !reply.contains("method")) ++answers;
        if (!reply.is_discarded() && reply.value("method", "") == "textDocument/publishDiagnostics")
            ++publications;
    }
    if (answers != static_cast<size_t>(id - 10) + 1 || publications != 1)
        finding("not one answer each and one publication", std::to_string(out.size()));
    for (const std::string& o : out) {
        const Json reply = Json::parse(o, nullptr, false);
        if (reply.is_discarded()) finding("a reply that is not JSON", o);
        if (reply.contains("error")) finding("a request about an open document failed", o);
        if (!reply.contains("result") && !reply.contains("method"))
            finding("neither result nor notification", o);
        check_positions(reply, lines, o);
    }
    return 0;
}
