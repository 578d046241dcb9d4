#include "velkls/server.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "velkls/colors.h"
#include "velkls/features.h"
#include "velkls/formatting.h"
#include "velkls/json_positions.h"
#include "velkls/rpc/frame.h"

namespace {

using Outbox = std::vector<std::string>;

// A request's failure: the reply's code and text.
struct Failure {
    RpcError code;
    std::string message;
};

// What a handler gives back: a result, or a failure. A large result is
// written by `stream` as it is sent, in place of `result`.
struct Reply {
    Json result;
    bool failed = false;
    Failure failure{RpcError::InternalError, ""};
    std::function<void(JsonOut&)> stream;
};

// Sends one body: into the outbox, or framed to the descriptor.
void send(Outlet& outlet, const std::string& body) {
    if (outlet.outbox != nullptr) {
        outlet.outbox->push_back(body);
        return;
    }
    if (!outlet.failed && !write_all(outlet.fd, frame_message(body))) outlet.failed = true;
}

// A result made by a writer: once counted, for the header, then written.
void send_streamed(Outlet& outlet, const Json& id, const std::function<void(JsonOut&)>& write) {
    const std::string head = "{\"jsonrpc\":\"2.0\",\"id\":" + id.dump() + ",\"result\":";
    if (outlet.outbox != nullptr) {
        JsonOut out = json_to_string();
        put_raw(out, head);
        write(out);
        put_raw(out, "}");
        outlet.outbox->push_back(std::move(out.text));
        return;
    }
    JsonOut counter = json_counter();
    write(counter);
    const size_t length = head.size() + counter.counted + 1;
    JsonOut out = json_to_fd(outlet.fd);
    put_raw(out, "Content-Length: " + std::to_string(length) + "\r\n\r\n" + head);
    write(out);
    put_raw(out, "}");
    if (outlet.failed || !finish(out)) outlet.failed = true;
}

void send_reply(Outlet& outlet, const Json& id, const Reply& reply) {
    if (reply.failed)
        send(outlet, make_error(id, reply.failure.code, reply.failure.message));
    else if (reply.stream)
        send_streamed(outlet, id, reply.stream);
    else
        send(outlet, make_result(id, reply.result));
}

// A window/logMessage: 1 error, 2 warning.
void log_message(Outlet& outlet, int type, const std::string& text) {
    send(outlet, make_notification("window/logMessage", Json{{"type", type}, {"message", text}}));
}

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
    // The pointers lead into `params`, so nothing is copied. A list that is missing stays nullptr,
    // and one of another type is skipped below.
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
        {"diagnosticProvider", {{"interFileDependencies", false}, {"workspaceDiagnostics", false}}},
    };
}

Reply initialize(Server& server, const Json& params) {
    // Any later phase is refused too, so a server that was shut down cannot be started again.
    if (server.phase != ServerPhase::Uninitialized)
        return fail(RpcError::InvalidRequest, "initialize was sent twice");
    // Set before capabilities() reports it. Positions in both directions are converted with this
    // encoding from now on, so it must stay the same for the session.
    server.encoding = offers_utf8(params) ? PositionEncoding::Utf8 : PositionEncoding::Utf16;
    // Document messages are accepted from here on, without waiting for the client's "initialized"
    // notification.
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
    // Each level is checked for its type, so a non-empty result also proves that params and
    // params.textDocument are objects. Callers rely on this when they index them.
    if (!params.is_object()) return "";
    const auto td = params.find("textDocument");
    if (td == params.end() || !td->is_object()) return "";
    const auto uri = td->find("uri");
    if (uri == td->end() || !uri->is_string()) return "";
    return uri->get<std::string>();
}

void put_position(JsonOut& out, Position p) {
    put_raw(out, "{\"line\":");
    put_int(out, p.line);
    put_raw(out, ",\"character\":");
    put_int(out, p.character);
    put_raw(out, "}");
}

void put_range(JsonOut& out, const TextDocument& doc, size_t from, size_t to,
               PositionEncoding encoding) {
    put_raw(out, "{\"start\":");
    put_position(out, position_of(doc, from, encoding));
    put_raw(out, ",\"end\":");
    put_position(out, position_of(doc, to, encoding));
    put_raw(out, "}");
}

// The diagnostics of a document as a JSON array.
void put_diagnostics(JsonOut& out, const Server& server, const OpenDocument& open) {
    put_raw(out, "[");
    bool first = true;
    for (const Diagnostic& d : open.analysis.diagnostics) {
        put_raw(out, first ? "{" : ",{");
        first = false;
        put_key(out, "range", true);
        put_range(out, open.doc, d.start, d.end, server.encoding);
        put_key(out, "severity");
        put_int(out, d.severity);
        put_key(out, "code");
        put_string(out, d.code);
        put_key(out, "source");
        put_string(out, "velkc");
        put_key(out, "message");
        put_string(out, d.message);
        if (d.has_related) {
            put_key(out, "relatedInformation");
            put_raw(out, "[{\"location\":{\"uri\":");
            put_string(out, open.doc.uri);
            put_raw(out, ",\"range\":");
            put_range(out, open.doc, d.related_start, d.related_end, server.encoding);
            put_raw(out, "}");
            put_key(out, "message");
            put_string(out, d.related_message);
            put_raw(out, "}]");
        }
        put_raw(out, "}");
    }
    put_raw(out, "]");
}

void publish(const Server& server, const OpenDocument& open, Outlet& outlet) {
    JsonOut out = json_to_string();
    put_raw(out,
            "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/publishDiagnostics\",\"params\":{");
    put_key(out, "uri", true);
    put_string(out, open.doc.uri);
    if (open.doc.version >= 0) {
        put_key(out, "version");
        put_int(out, open.doc.version);
    }
    put_key(out, "diagnostics");
    put_diagnostics(out, server, open);
    put_raw(out, "}}");
    send(outlet, out.text);
}

// A compile with parts gives the document its diagnostics too.
void take_compile(OpenDocument& open, const Analysis& parts) {
    open.analysis.diagnostics = parts.diagnostics;
    open.analysis.outputs = parts.outputs;
    open.stale = false;
    ++open.compiles;
}

// The folds cost the compile little beside the diagnostics: once a client
// has asked for them, every compile keeps them.
void compile(OpenDocument& open) {
    if (open.outline_asked) {
        auto folds = std::make_shared<Analysis>();
        analyze_text(open.doc.text, uri_path(open.doc.uri), *folds, AnalysisDepth::Parts,
                     kFoldsOnly);
        take_compile(open, *folds);
        open.folds = std::move(folds);
        return;
    }
    analyze_text(open.doc.text, uri_path(open.doc.uri), open.analysis);
    open.stale = false;
    ++open.compiles;
}

void mark_stale(Server& server, OpenDocument& open) {
    open.outline.reset();
    open.folds.reset();
    if (open.stale) return;
    open.stale = true;
    server.stale.push_back(open.doc.uri);
}

} // namespace

bool outline_wanted(const Server& server) {
    for (const auto& entry : server.documents) {
        const OpenDocument& open = entry.second;
        if (open.outline_asked && !open.outline && !open.stale) return true;
    }
    return false;
}

bool build_an_outline(Server& server) {
    for (auto& entry : server.documents) {
        OpenDocument& open = entry.second;
        if (!open.outline_asked || open.outline || open.stale) continue;
        auto parts = std::make_shared<Analysis>();
        analyze_text(open.doc.text, uri_path(open.doc.uri), *parts, AnalysisDepth::Parts);
        open.outline = std::move(parts);
        return true;
    }
    return false;
}

void publish_stale(Server& server, Outlet& outlet) {
    for (const std::string& uri : server.stale) {
        const auto found = server.documents.find(uri);
        if (found == server.documents.end() || !found->second.stale) continue;
        compile(found->second);
        publish(server, found->second, outlet);
    }
    server.stale.clear();
}

namespace {

void did_open(Server& server, Json& params) {
    const std::string uri = document_uri(params);
    if (uri.empty()) return;
    Json& td = params["textDocument"];
    const auto text = td.find("text");
    if (text == td.end() || !text->is_string()) return;
    OpenDocument& open = server.documents[uri];
    open.doc.uri = uri;
    const auto version = td.find("version");
    open.doc.version =
        version != td.end() && version->is_number_integer() ? version->get<int64_t>() : -1;
    set_text(open.doc, std::move(text->get_ref<std::string&>()));
    mark_stale(server, open);
}

std::string shown_position(Position p) {
    return "line " + std::to_string(p.line) + ", character " + std::to_string(p.character);
}

// One entry of contentChanges: the whole text, or a range and its new text.
// A position outside the text is clamped as the protocol's own document type
// clamps it, and a warning says so.
bool apply_change(Server& server, TextDocument& doc, Json& change,
                  std::vector<std::string>& warnings) {
    if (!change.is_object()) return false;
    const auto text = change.find("text");
    if (text == change.end() || !text->is_string()) return false;
    const auto range = change.find("range");
    if (range == change.end()) {
        set_text(doc, std::move(text->get_ref<std::string&>()));
        return true;
    }
    Position start{}, end{};
    if (!range->is_object() || !read_position(range->value("start", Json()), start, true) ||
        !read_position(range->value("end", Json()), end, true))
        return false;
    for (const Position& p : {start, end}) {
        if (!outside_document(doc, p)) continue;
        const Position clamped =
            position_of(doc, offset_of(doc, p, server.encoding), server.encoding);
        warnings.push_back("velkls: a change to " + doc.uri + " names " + shown_position(p) +
                           ", outside the document; it was taken as " + shown_position(clamped));
    }
    replace_range(doc, start, end, text->get<std::string>(), server.encoding);
    return true;
}

void did_change(Server& server, Json& params, Outlet& outlet) {
    const auto found = server.documents.find(document_uri(params));
    if (found == server.documents.end()) return;
    OpenDocument& open = found->second;
    const auto changes = params.find("contentChanges");
    if (changes == params.end() || !changes->is_array()) return;
    std::vector<std::string> warnings;
    for (Json& change : *changes)
        apply_change(server, open.doc, change, warnings);
    const Json& td = params["textDocument"];
    const auto version = td.find("version");
    if (version != td.end() && version->is_number_integer())
        open.doc.version = version->get<int64_t>();
    mark_stale(server, open);
    if (warnings.empty()) return;
    publish_stale(server, outlet);
    for (const std::string& w : warnings)
        log_message(outlet, 2, w);
}

void did_close(Server& server, const Json& params, Outlet& outlet) {
    const auto found = server.documents.find(document_uri(params));
    if (found == server.documents.end()) return;
    // An empty list clears what the editor still shows for the closed file.
    send(outlet, make_notification("textDocument/publishDiagnostics",
                                   Json{{"uri", found->first}, {"diagnostics", Json::array()}}));
    server.stale.erase(std::remove(server.stale.begin(), server.stale.end(), found->first),
                       server.stale.end());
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
    // Points into server.documents, so it holds only until the document is closed. Requests are
    // answered one at a time and get the server as const, so it lasts for the reply.
    return &found->second;
}

// A request about a document at a position: the document and the byte offset.
const OpenDocument* requested_place(const Server& server, const Json& params, size_t& offset,
                                    Reply& reply) {
    const OpenDocument* open = requested_document(server, params, reply);
    if (open == nullptr) return nullptr;
    Position pos{};
    // An open document proves that params is an object, so value() cannot throw for its type. A
    // missing position becomes null, which read_position refuses.
    if (!read_position(params.value("position", Json()), pos)) {
        reply = fail(RpcError::InvalidParams, "params.position is missing or not a position");
        return nullptr;
    }
    // Set on success only; on failure the caller's offset stays as it was.
    offset = offset_of(open->doc, pos, server.encoding);
    return open;
}

// The open document a request names and the bytes [from, to) of its
// params.range, in order; nullptr, with the error in `reply`, when either is missing.
const OpenDocument* requested_span(const Server& server, const Json& params, size_t& from,
                                   size_t& to, Reply& reply) {
    const OpenDocument* open = requested_document(server, params, reply);
    if (open == nullptr) return nullptr;
    Position start{}, end{};
    if (!read_range(params, start, end)) {
        reply = fail(RpcError::InvalidParams, "params.range is missing or not a range");
        return nullptr;
    }
    const size_t a = offset_of(open->doc, start, server.encoding);
    const size_t b = offset_of(open->doc, end, server.encoding);
    from = std::min(a, b);
    to = std::max(a, b);
    return open;
}

// The document's parts, built for one request; with a focus, only the parts
// around it get their texts.
Analysis parts_of(const OpenDocument& open, size_t focus = kWholeOutline) {
    // A separate Analysis, so the stored one with the published diagnostics is left alone.
    Analysis parts;
    analyze_text(open.doc.text, uri_path(open.doc.uri), parts, AnalysisDepth::Parts, focus);
    return parts;
}

// A result written as it is sent, from parts that the writer keeps.
template <typename Write>
Reply streamed(std::shared_ptr<const Analysis> held, Write write) {
    Reply r;
    r.stream = [held, write](JsonOut& out) { write(out, *held); };
    return r;
}

// The whole outline of the document, built once for its text.
std::shared_ptr<const Analysis> whole_outline(const OpenDocument& open) {
    open.outline_asked = true;
    if (!open.outline) open.outline = std::make_shared<const Analysis>(parts_of(open));
    return open.outline;
}

// Does context.only let quick fixes through? A kind names itself and the
// kinds below it: "quickfix" and "" do, "refactor" does not.
bool wants_quick_fixes(const Json& params) {
    if (!params.is_object()) return true;
    const auto context = params.find("context");
    if (context == params.end() || !context->is_object()) return true;
    const auto only = context->find("only");
    if (only == context->end() || !only->is_array()) return true;
    for (const Json& kind : *only)
        if (kind.is_string() && (kind == "" || kind == "quickfix")) return true;
    return false;
}

// textDocument/diagnostic: the reports of the last compile, or "unchanged"
// when the client already holds them.
Reply pull_diagnostics(const Server& server, const OpenDocument& open, const Json& params) {
    const std::string id = std::to_string(open.compiles);
    const auto previous = params.find("previousResultId");
    if (previous != params.end() && previous->is_string() && previous->get<std::string>() == id)
        return ok(Json{{"kind", "unchanged"}, {"resultId", id}});
    Reply r;
    r.stream = [&server, &open, id](JsonOut& out) {
        put_raw(out, "{\"kind\":\"full\",\"resultId\":");
        put_string(out, id);
        put_raw(out, ",\"items\":");
        put_diagnostics(out, server, open);
        put_raw(out, "}");
    };
    return r;
}

Reply document_request(const Server& server, const std::string& method, const Json& params) {
    Reply reply;
    const FeatureContext ctx{server.encoding};
    if (method == "textDocument/documentSymbol") {
        const OpenDocument* open = requested_document(server, params, reply);
        if (open != nullptr)
            reply = streamed(whole_outline(*open), [ctx, open](JsonOut& out, const Analysis& a) {
                write_document_symbols(out, ctx, open->doc, a);
            });
    } else if (method == "textDocument/foldingRange") {
        const OpenDocument* open = requested_document(server, params, reply);
        if (open != nullptr) {
            open->outline_asked = true;
            // The outline, when it is there, holds the folds too.
            if (!open->outline && !open->folds)
                open->folds = std::make_shared<const Analysis>(parts_of(*open, kFoldsOnly));
            auto parts = open->outline ? open->outline : open->folds;
            reply = streamed(std::move(parts), [ctx, open](JsonOut& out, const Analysis& a) {
                write_folding_ranges(out, ctx, open->doc, a);
            });
        }
    } else if (method == "textDocument/diagnostic") {
        const OpenDocument* open = requested_document(server, params, reply);
        if (open != nullptr) reply = pull_diagnostics(server, *open, params);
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
        size_t from = 0, to = 0;
        const OpenDocument* open = requested_span(server, params, from, to, reply);
        if (open != nullptr && !wants_quick_fixes(params)) return ok(Json::array());
        if (open != nullptr) {
            auto fixes = std::make_shared<std::vector<QuickFix>>(
                quick_fixes(open->doc, open->analysis, from, to));
            reply.stream = [ctx, open, fixes](JsonOut& out) {
                write_code_actions(out, ctx, open->doc, *fixes);
            };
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
        size_t from = 0, to = 0;
        const OpenDocument* open = requested_span(server, params, from, to, reply);
        if (open != nullptr) reply = ok(range_formatting_edits(ctx, open->doc, from, to));
    } else {
        reply = fail(RpcError::MethodNotFound, "unknown method: " + method);
    }
    return reply;
}

Reply request(Server& server, const Incoming& in) {
    // Comes before the phase checks, because it is the one request allowed before the server is
    // initialized; it checks the phase itself.
    if (in.method == "initialize") return initialize(server, in.params);
    if (server.phase == ServerPhase::Uninitialized)
        return fail(RpcError::ServerNotInitialized, "the server has not been initialized");
    if (server.phase == ServerPhase::ShutDown)
        return fail(RpcError::InvalidRequest, "the server is shutting down");
    if (in.method == "shutdown") {
        // The server keeps reading after this: further requests fail, and "exit" or the end of
        // input then gives status 0.
        server.phase = ServerPhase::ShutDown;
        return ok(Json());
    }
    return document_request(server, in.method, in.params);
}

void notification(Server& server, Incoming& in, Outlet& outlet) {
    if (in.method == "exit") {
        server.exit_status = server.phase == ServerPhase::ShutDown ? 0 : 1;
        server.phase = ServerPhase::Exited;
        return;
    }
    // Before initialize and after shutdown notifications are dropped.
    if (server.phase != ServerPhase::Running) return;
    if (in.method == "textDocument/didOpen")
        did_open(server, in.params);
    else if (in.method == "textDocument/didChange")
        did_change(server, in.params, outlet);
    else if (in.method == "textDocument/didClose")
        did_close(server, in.params, outlet);
    // initialized, $/cancelRequest (the reader marks the request it names),
    // $/setTrace and unknown notifications need nothing.
}

// The outline of a changed document: one compile with its parts gives both
// it and the diagnostics published first. The folds need only the sections
// and main menus, which the compile of the diagnostics keeps.
void outline_first(Server& server, const Incoming& in, Outlet& outlet) {
    if (in.method != "textDocument/documentSymbol" && in.method != "textDocument/foldingRange")
        return;
    if (server.phase != ServerPhase::Running) return;
    const auto found = server.documents.find(document_uri(in.params));
    if (found == server.documents.end() || !found->second.stale) return;
    OpenDocument& open = found->second;
    open.outline_asked = true;
    if (in.method == "textDocument/foldingRange") {
        compile(open);
    } else {
        auto parts = std::make_shared<Analysis>(parts_of(open));
        take_compile(open, *parts);
        open.outline = std::move(parts);
    }
    publish(server, open, outlet);
}

} // namespace

void handle_incoming(Server& server, Incoming& in, Outlet& outlet, bool cancelled) {
    switch (in.kind) {
    case MessageKind::Unparsable:
        publish_stale(server, outlet);
        send(outlet, make_error(Json(), RpcError::ParseError, in.problem));
        return;
    case MessageKind::Invalid:
        publish_stale(server, outlet);
        send(outlet, make_error(in.id, RpcError::InvalidRequest, in.problem));
        return;
    case MessageKind::Response: return; // we send no requests, so nothing waits for one
    case MessageKind::Notification: notification(server, in, outlet); return;
    case MessageKind::Request: {
        if (!cancelled) outline_first(server, in, outlet);
        publish_stale(server, outlet);
        if (cancelled) {
            send(outlet,
                 make_error(in.id, RpcError::RequestCancelled, "the request was cancelled"));
            return;
        }
        send_reply(outlet, in.id, request(server, in));
        return;
    }
    }
}

void refuse_oversized(Server& server, size_t length, const std::string& id,
                      const std::string& method, Outlet& outlet) {
    publish_stale(server, outlet);
    const std::string why = "a message of " + std::to_string(length) +
                            " bytes is larger than the limit of " + std::to_string(kFrameBodyMax) +
                            " bytes and was not read";
    const Json id_value = id.empty() ? Json() : Json::parse(id, nullptr, false);
    if (id_value.is_string() || id_value.is_number_integer()) {
        send(outlet, make_error(id_value, RpcError::InvalidRequest, why));
        return;
    }
    const Json method_value = method.empty() ? Json() : Json::parse(method, nullptr, false);
    const std::string what =
        method_value.is_string() ? " (" + method_value.get<std::string>() + ")" : "";
    log_message(outlet, 1, "velkls: " + why + what);
}

void handle_message(Server& server, const std::string& body, Outbox& outbox) {
    Incoming in = parse_message(body);
    Outlet outlet{&outbox, -1, false};
    handle_incoming(server, in, outlet);
    publish_stale(server, outlet);
}

namespace {

// A message as the reader hands it to the work.
struct Queued {
    enum class Kind { Message, Skipped, End, Fault } kind;
    Incoming in;
    bool cancelled;
    SkippedBody skipped;
    std::string fault;
};

// What the reader has read and the work has not yet taken.
struct Inbox {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<Queued> items;
    bool reader_done = false; // the reader has returned
};

// A $/cancelRequest marks the request it names while it waits.
void cancel_waiting(Inbox& inbox, const Incoming& cancel) {
    if (!cancel.params.is_object()) return;
    const auto id = cancel.params.find("id");
    if (id == cancel.params.end()) return;
    for (Queued& q : inbox.items)
        if (q.kind == Queued::Kind::Message && q.in.kind == MessageKind::Request && q.in.id == *id)
            q.cancelled = true;
}

// Reads and parses messages apart from the work. What one read of the input
// brought is handed over at once, so that changes read together are applied
// together and a cancellation finds the request it names still waiting.
void read_frames(int in, int stop, Inbox& inbox) {
    FrameSource source = frame_source_fd(in);
    std::vector<Queued> batch;
    for (bool done = false; !done;) {
        // Wait for input, or for the work to be over.
        if (buffered_bytes(source) == 0) {
            pollfd fds[2] = {{in, POLLIN, 0}, {stop, POLLIN, 0}};
            int ready = 0;
            while ((ready = poll(fds, 2, -1)) < 0 && errno == EINTR) {
            }
            if (ready < 0) {
                const std::lock_guard<std::mutex> hold(inbox.lock);
                inbox.items.push_back(Queued{
                    Queued::Kind::Fault, Incoming{}, false, {}, "cannot read standard input"});
                inbox.ready.notify_one();
                return;
            }
            if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) return;
        }
        do {
            std::string body, fault;
            const FrameStatus status = read_frame(source, body, fault);
            Queued q{Queued::Kind::Message, Incoming{}, false, {}, ""};
            if (status == FrameStatus::Frame) {
                q.in = parse_message(body);
            } else if (status == FrameStatus::Skipped) {
                q.kind = Queued::Kind::Skipped;
                q.skipped = source.skipped;
            } else {
                q.kind = status == FrameStatus::End ? Queued::Kind::End : Queued::Kind::Fault;
                q.fault = fault;
                done = true;
            }
            batch.push_back(std::move(q));
        } while (!done && buffered_bytes(source) > 0);
        {
            const std::lock_guard<std::mutex> hold(inbox.lock);
            for (Queued& q : batch) {
                if (q.kind == Queued::Kind::Message && q.in.kind == MessageKind::Notification &&
                    q.in.method == "$/cancelRequest") {
                    cancel_waiting(inbox, q.in);
                    continue;
                }
                inbox.items.push_back(std::move(q));
            }
        }
        batch.clear();
        inbox.ready.notify_one();
    }
}

// The reader's thread: it tells when it is done, for the one that waits to join it.
void read_messages(int in, int stop, std::shared_ptr<Inbox> shared) {
    Inbox& inbox = *shared;
    read_frames(in, stop, inbox);
    close(stop);
    const std::lock_guard<std::mutex> hold(inbox.lock);
    inbox.reader_done = true;
    inbox.ready.notify_all();
}

constexpr int kPipeBytes = 1 << 20;

// An editor asks for the outline after a pause in the typing (some hundreds
// of milliseconds): by then it is made, and keystrokes never wait behind it.
constexpr std::chrono::milliseconds kQuietBeforeOutline{100};

// The work: takes the messages in order; stale documents are compiled when
// nothing waits, or before anything else is sent.
int serve(Server& server, Inbox& inbox, Outlet& outlet, std::FILE* err) {
    for (;;) {
        Queued q;
        {
            std::unique_lock<std::mutex> hold(inbox.lock);
            if (inbox.items.empty() && !server.stale.empty()) {
                hold.unlock();
                publish_stale(server, outlet);
                continue;
            }
            // Idle: the outline an editor will ask for again is made once
            // the client has been quiet a while, so that a change or a
            // request sent at once does not wait behind it.
            if (inbox.items.empty() && outline_wanted(server) &&
                !inbox.ready.wait_for(hold, kQuietBeforeOutline,
                                      [&] { return !inbox.items.empty(); })) {
                hold.unlock();
                build_an_outline(server);
                continue;
            }
            inbox.ready.wait(hold, [&] { return !inbox.items.empty(); });
            q = std::move(inbox.items.front());
            inbox.items.pop_front();
        }
        switch (q.kind) {
        case Queued::Kind::Message: handle_incoming(server, q.in, outlet, q.cancelled); break;
        case Queued::Kind::Skipped:
            refuse_oversized(server, q.skipped.length, q.skipped.id, q.skipped.method, outlet);
            break;
        case Queued::Kind::End:
            publish_stale(server, outlet);
            return server.phase == ServerPhase::ShutDown ? 0 : 1;
        case Queued::Kind::Fault:
            publish_stale(server, outlet);
            std::fprintf(err, "velkls: %s\n", q.fault.c_str());
            return 1;
        }
        if (outlet.failed) {
            std::fprintf(err, "velkls: cannot write to standard output\n");
            return 1;
        }
        if (server.phase == ServerPhase::Exited) return server.exit_status;
    }
}

} // namespace

int run_server(int in, int out, std::FILE* err) {
    Server server;
    const auto inbox = std::make_shared<Inbox>();
    int stop[2];
    if (pipe(stop) != 0) {
        std::fprintf(err, "velkls: cannot make a pipe\n");
        return 1;
    }
    std::thread reader(read_messages, in, stop[0], inbox);
    // A large reply into a pipe of the usual 64 KiB waits for the client at
    // every piece; a larger pipe lets it go in a few writes. Where the pipe
    // cannot grow, or the output is no pipe, nothing changes.
    fcntl(out, F_SETPIPE_SZ, kPipeBytes);
    Outlet outlet{nullptr, out, false};
    const int status = serve(server, *inbox, outlet, err);
    // A reader that waits between messages wakes when the pipe closes and is
    // joined; one inside a message that never ends is left to the end of the
    // process.
    close(stop[1]);
    std::unique_lock<std::mutex> hold(inbox->lock);
    if (inbox->ready.wait_for(hold, std::chrono::seconds(1), [&] { return inbox->reader_done; })) {
        hold.unlock();
        reader.join();
    } else {
        hold.unlock();
        reader.detach();
    }
    return status;
}
