#include "velkls/server.h"

#include <algorithm>

#include "velkls/colors.h"
#include "velkls/features.h"
#include "velkls/formatting.h"
#include "velkls/rpc/frame.h"

namespace {

using Outbox = std::vector<std::string>;

// A request's failure: the reply's code and text.
struct Failure {
    RpcError code;
    std::string message;
};

// What a handler gives back: a result, or a failure.
struct Reply {
    Json result;
    bool failed = false;
    Failure failure{RpcError::InternalError, ""};
};

Reply fail(RpcError code, std::string message) {
    Reply r;
    r.failed = true;
    r.failure = Failure{code, std::move(message)};
    return r;
}

Reply ok(Json result) {
    Reply r;
    r.result = std::move(result);
    return r;
}

bool offers_utf8(const Json& params) {
    const Json* lists[2] = {nullptr, nullptr};
    if (params.is_object()) {
        const auto caps = params.find("capabilities");
        if (caps != params.end() && caps->is_object()) {
            const auto general = caps->find("general");
            if (general != caps->end() && general->is_object()) {
                const auto enc = general->find("positionEncodings");
                if (enc != general->end()) lists[0] = &*enc;
            }
            // The older name, still sent by some clients.
            const auto offset = caps->find("offsetEncoding");
            if (offset != caps->end()) lists[1] = &*offset;
        }
    }
    for (const Json* list : lists) {
        if (list == nullptr || !list->is_array()) continue;
        for (const Json& name : *list)
            if (name == "utf-8") return true;
    }
    return false;
}

Json capabilities(PositionEncoding encoding) {
    const char* name = encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16";
    return Json{
        {"positionEncoding", name},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
        {"documentSymbolProvider", true},
        {"hoverProvider", true},
        {"completionProvider", Json::object()},
        {"codeActionProvider", {{"codeActionKinds", Json::array({"quickfix"})}}},
        {"foldingRangeProvider", true},
        {"colorProvider", true},
        {"documentFormattingProvider", true},
        {"documentRangeFormattingProvider", true},
    };
}

Reply initialize(Server& server, const Json& params) {
    if (server.phase != ServerPhase::Uninitialized)
        return fail(RpcError::InvalidRequest, "initialize was sent twice");
    server.encoding = offers_utf8(params) ? PositionEncoding::Utf8 : PositionEncoding::Utf16;
    server.phase = ServerPhase::Running;
    Json result = {{"capabilities", capabilities(server.encoding)},
                   {"serverInfo", {{"name", "velkls"}, {"version", "1.0.0"}}}};
    // A client that asked by the older name reads the answer under it.
    const Json* caps =
        params.is_object() && params.contains("capabilities") ? &params["capabilities"] : nullptr;
    if (caps != nullptr && caps->is_object() && caps->contains("offsetEncoding"))
        result["offsetEncoding"] = server.encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16";
    return ok(std::move(result));
}

// params.textDocument.uri, or "" when it is missing.
std::string document_uri(const Json& params) {
    if (!params.is_object()) return "";
    const auto td = params.find("textDocument");
    if (td == params.end() || !td->is_object()) return "";
    const auto uri = td->find("uri");
    if (uri == td->end() || !uri->is_string()) return "";
    return uri->get<std::string>();
}

bool read_position(const Json& value, Position& pos) {
    if (!value.is_object()) return false;
    const auto line = value.find("line");
    const auto character = value.find("character");
    if (line == value.end() || character == value.end()) return false;
    if (!line->is_number_integer() || !character->is_number_integer()) return false;
    pos = Position{line->get<int64_t>(), character->get<int64_t>()};
    return pos.line >= 0 && pos.character >= 0;
}

Json position_json(Position p) {
    return Json{{"line", p.line}, {"character", p.character}};
}

Json range_json(const TextDocument& doc, size_t from, size_t to, PositionEncoding encoding) {
    return Json{{"start", position_json(position_of(doc, from, encoding))},
                {"end", position_json(position_of(doc, to, encoding))}};
}

void publish(const Server& server, const OpenDocument& open, Outbox& outbox) {
    Json list = Json::array();
    for (const Diagnostic& d : open.analysis.diagnostics) {
        list.push_back(Json{
            {"range", range_json(open.doc, d.start, d.end, server.encoding)},
            {"severity", d.severity},
            {"code", d.code},
            {"source", "velkc"},
            {"message", d.message},
        });
    }
    Json params = {{"uri", open.doc.uri}, {"diagnostics", std::move(list)}};
    if (open.doc.version >= 0) params["version"] = open.doc.version;
    outbox.push_back(make_notification("textDocument/publishDiagnostics", params));
}

void refresh(Server& server, OpenDocument& open, Outbox& outbox) {
    analyze_text(open.doc.text, uri_path(open.doc.uri), open.analysis);
    publish(server, open, outbox);
}

void did_open(Server& server, const Json& params, Outbox& outbox) {
    const std::string uri = document_uri(params);
    if (uri.empty()) return;
    const Json& td = params["textDocument"];
    const auto text = td.find("text");
    if (text == td.end() || !text->is_string()) return;
    OpenDocument& open = server.documents[uri];
    open.doc.uri = uri;
    const auto version = td.find("version");
    open.doc.version =
        version != td.end() && version->is_number_integer() ? version->get<int64_t>() : -1;
    set_text(open.doc, text->get<std::string>());
    refresh(server, open, outbox);
}

// One entry of contentChanges: the whole text, or a range and its new text.
bool apply_change(Server& server, TextDocument& doc, const Json& change) {
    if (!change.is_object()) return false;
    const auto text = change.find("text");
    if (text == change.end() || !text->is_string()) return false;
    const auto range = change.find("range");
    if (range == change.end()) {
        set_text(doc, text->get<std::string>());
        return true;
    }
    Position start{}, end{};
    if (!range->is_object() || !read_position(range->value("start", Json()), start) ||
        !read_position(range->value("end", Json()), end))
        return false;
    replace_range(doc, start, end, text->get<std::string>(), server.encoding);
    return true;
}

void did_change(Server& server, const Json& params, Outbox& outbox) {
    const auto found = server.documents.find(document_uri(params));
    if (found == server.documents.end()) return;
    OpenDocument& open = found->second;
    const auto changes = params.find("contentChanges");
    if (changes == params.end() || !changes->is_array()) return;
    for (const Json& change : *changes)
        apply_change(server, open.doc, change);
    const Json& td = params["textDocument"];
    const auto version = td.find("version");
    if (version != td.end() && version->is_number_integer())
        open.doc.version = version->get<int64_t>();
    refresh(server, open, outbox);
}

void did_close(Server& server, const Json& params, Outbox& outbox) {
    const auto found = server.documents.find(document_uri(params));
    if (found == server.documents.end()) return;
    // An empty list clears what the editor still shows for the closed file.
    outbox.push_back(
        make_notification("textDocument/publishDiagnostics",
                          Json{{"uri", found->first}, {"diagnostics", Json::array()}}));
    server.documents.erase(found);
}

// The document a request names, or nullptr after filling `reply`.
const OpenDocument* requested_document(const Server& server, const Json& params, Reply& reply) {
    const std::string uri = document_uri(params);
    if (uri.empty()) {
        reply = fail(RpcError::InvalidParams, "params.textDocument.uri is missing");
        return nullptr;
    }
    const auto found = server.documents.find(uri);
    if (found == server.documents.end()) {
        reply = fail(RpcError::InvalidParams, "the document is not open: " + uri);
        return nullptr;
    }
    return &found->second;
}

// A request about a document at a position: the document and the byte offset.
const OpenDocument* requested_place(const Server& server, const Json& params, size_t& offset,
                                    Reply& reply) {
    const OpenDocument* open = requested_document(server, params, reply);
    if (open == nullptr) return nullptr;
    Position pos{};
    if (!read_position(params.value("position", Json()), pos)) {
        reply = fail(RpcError::InvalidParams, "params.position is missing or not a position");
        return nullptr;
    }
    offset = offset_of(open->doc, pos, server.encoding);
    return open;
}

// The document's parts, built for one request; with a focus, only the parts
// around it get their texts.
Analysis parts_of(const OpenDocument& open, size_t focus = kWholeOutline) {
    Analysis parts;
    analyze_text(open.doc.text, uri_path(open.doc.uri), parts, AnalysisDepth::Parts, focus);
    return parts;
}

Reply document_request(const Server& server, const std::string& method, const Json& params) {
    Reply reply;
    const FeatureContext ctx{server.encoding};
    if (method == "textDocument/documentSymbol") {
        const OpenDocument* open = requested_document(server, params, reply);
        if (open != nullptr) reply = ok(document_symbols(ctx, open->doc, parts_of(*open)));
    } else if (method == "textDocument/foldingRange") {
        const OpenDocument* open = requested_document(server, params, reply);
        if (open != nullptr) reply = ok(folding_ranges(ctx, open->doc, parts_of(*open)));
    } else if (method == "textDocument/hover") {
        size_t offset = 0;
        const OpenDocument* open = requested_place(server, params, offset, reply);
        if (open != nullptr) reply = ok(hover(ctx, open->doc, parts_of(*open, offset), offset));
    } else if (method == "textDocument/completion") {
        size_t offset = 0;
        const OpenDocument* open = requested_place(server, params, offset, reply);
        if (open != nullptr)
            reply = ok(completion(ctx, open->doc, parts_of(*open, offset), offset));
    } else if (method == "textDocument/codeAction") {
        const OpenDocument* open = requested_document(server, params, reply);
        Position start{}, end{};
        const Json range = params.is_object() ? params.value("range", Json()) : Json();
        if (open != nullptr &&
            (!range.is_object() || !read_position(range.value("start", Json()), start) ||
             !read_position(range.value("end", Json()), end)))
            return fail(RpcError::InvalidParams, "params.range is missing or not a range");
        if (open != nullptr) {
            const size_t from = offset_of(open->doc, start, server.encoding);
            const size_t to = offset_of(open->doc, end, server.encoding);
            reply = ok(code_actions(ctx, open->doc, open->analysis, std::min(from, to),
                                    std::max(from, to)));
        }
    } else if (method == "textDocument/documentColor") {
        const OpenDocument* open = requested_document(server, params, reply);
        if (open != nullptr) reply = ok(document_colors(ctx, open->doc));
    } else if (method == "textDocument/colorPresentation") {
        const OpenDocument* open = requested_document(server, params, reply);
        Json result;
        std::string problem;
        if (open != nullptr)
            reply = color_presentations(ctx, open->doc, params, result, problem)
                        ? ok(std::move(result))
                        : fail(RpcError::InvalidParams, problem);
    } else if (method == "textDocument/formatting") {
        const OpenDocument* open = requested_document(server, params, reply);
        if (open != nullptr) reply = ok(formatting_edits(ctx, open->doc));
    } else if (method == "textDocument/rangeFormatting") {
        const OpenDocument* open = requested_document(server, params, reply);
        Position start{}, end{};
        const Json range = params.is_object() ? params.value("range", Json()) : Json();
        if (open != nullptr &&
            (!range.is_object() || !read_position(range.value("start", Json()), start) ||
             !read_position(range.value("end", Json()), end)))
            return fail(RpcError::InvalidParams, "params.range is missing or not a range");
        if (open != nullptr) {
            const size_t from = offset_of(open->doc, start, server.encoding);
            const size_t to = offset_of(open->doc, end, server.encoding);
            reply =
                ok(range_formatting_edits(ctx, open->doc, std::min(from, to), std::max(from, to)));
        }
    } else {
        reply = fail(RpcError::MethodNotFound, "unknown method: " + method);
    }
    return reply;
}

Reply request(Server& server, const Incoming& in) {
    if (in.method == "initialize") return initialize(server, in.params);
    if (server.phase == ServerPhase::Uninitialized)
        return fail(RpcError::ServerNotInitialized, "the server has not been initialized");
    if (server.phase == ServerPhase::ShutDown)
        return fail(RpcError::InvalidRequest, "the server is shutting down");
    if (in.method == "shutdown") {
        server.phase = ServerPhase::ShutDown;
        return ok(Json());
    }
    return document_request(server, in.method, in.params);
}

void notification(Server& server, const Incoming& in, Outbox& outbox) {
    if (in.method == "exit") {
        server.exit_status = server.phase == ServerPhase::ShutDown ? 0 : 1;
        server.phase = ServerPhase::Exited;
        return;
    }
    // Before initialize and after shutdown notifications are dropped.
    if (server.phase != ServerPhase::Running) return;
    if (in.method == "textDocument/didOpen")
        did_open(server, in.params, outbox);
    else if (in.method == "textDocument/didChange")
        did_change(server, in.params, outbox);
    else if (in.method == "textDocument/didClose")
        did_close(server, in.params, outbox);
    // initialized, $/cancelRequest (every request is answered before the next
    // message is read), $/setTrace and unknown notifications need nothing.
}

} // namespace

void handle_message(Server& server, const std::string& body, Outbox& outbox) {
    const Incoming in = parse_message(body);
    switch (in.kind) {
    case MessageKind::Unparsable:
        outbox.push_back(make_error(Json(), RpcError::ParseError, in.problem));
        return;
    case MessageKind::Invalid:
        outbox.push_back(make_error(in.id, RpcError::InvalidRequest, in.problem));
        return;
    case MessageKind::Response: return; // we send no requests, so nothing waits for one
    case MessageKind::Notification: notification(server, in, outbox); return;
    case MessageKind::Request: {
        const Reply reply = request(server, in);
        if (reply.failed)
            outbox.push_back(make_error(in.id, reply.failure.code, reply.failure.message));
        else
            outbox.push_back(make_result(in.id, reply.result));
        return;
    }
    }
}

int run_server(int in, int out, std::FILE* err) {
    Server server;
    FrameSource source = frame_source_fd(in);
    std::string body;
    std::string fault;
    Outbox outbox;
    for (;;) {
        const FrameStatus status = read_frame(source, body, fault);
        if (status == FrameStatus::End) return server.phase == ServerPhase::ShutDown ? 0 : 1;
        if (status == FrameStatus::Fault) {
            std::fprintf(err, "velkls: %s\n", fault.c_str());
            return 1;
        }
        outbox.clear();
        handle_message(server, body, outbox);
        for (const std::string& message : outbox)
            if (!write_all(out, frame_message(message))) {
                std::fprintf(err, "velkls: cannot write to standard output\n");
                return 1;
            }
        if (server.phase == ServerPhase::Exited) return server.exit_status;
    }
}
