// The whole language server, its reader thread and its queue included. The
// input's bytes choose a run of well-framed messages from tables of the
// protocol's methods and fields, some of them of the wrong type, missing or
// out of range, so that the messages reach the requests behind the framing;
// an input whose first byte is 0 is handed over as framed bytes as it stands.
// Every request with a usable id that comes before the end (exit, or input
// that cannot be read on) must be answered exactly once, cancelled or not, by
// a message that is JSON and carries that id; a message that is no JSON or no
// message gets one error; nothing else is answered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/fuzz/lsp_session.h"
#include "velkls/rpc/frame.h"
#include "velkls/rpc/jsonrpc.h"

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_lsp_messages: %s\n  %.400s\n", what, detail.c_str());
    std::abort();
}

bool usable(const Json& id) {
    return id.is_string() || id.is_number_integer();
}

// How many answers each id must get, from the frames the server reads.
std::map<std::string, int> answers_due(const uint8_t* data, size_t size) {
    std::map<std::string, int> due;
    FrameSource source = frame_source_bytes(reinterpret_cast<const char*>(data), size);
    std::string body, fault;
    for (;;) {
        const FrameStatus status = read_frame(source, body, fault);
        if (status == FrameStatus::Skipped) {
            const Json id = Json::parse(source.skipped.id, nullptr, false);
            if (usable(id)) ++due[id.dump()];
            continue;
        }
        if (status != FrameStatus::Frame) return due;
        const Incoming in = parse_message(body);
        if (in.kind == MessageKind::Request || in.kind == MessageKind::Invalid)
            ++due[in.id.dump()];
        else if (in.kind == MessageKind::Unparsable)
            ++due[Json().dump()];
        else if (in.kind == MessageKind::Notification && in.method == "exit")
            return due;
    }
}

// The input, read a byte at a time; zeros once it is used up.
struct Choices {
    const uint8_t* data;
    size_t size;
    size_t at;
};

uint8_t next(Choices& c) {
    return c.at < c.size ? c.data[c.at++] : 0;
}

bool used_up(const Choices& c) {
    return c.at >= c.size;
}

template <typename T, size_t N>
const T& pick(Choices& c, const T (&table)[N]) {
    return table[next(c) % N];
}

constexpr const char* kMethods[] = {
    "initialize",
    "initialized",
    "shutdown",
    "exit",
    "textDocument/didOpen",
    "textDocument/didChange",
    "textDocument/didClose",
    "textDocument/documentSymbol",
    "textDocument/hover",
    "textDocument/completion",
    "textDocument/codeAction",
    "textDocument/foldingRange",
    "textDocument/didOpen",
    "textDocument/didChange",
    "textDocument/hover",
    "textDocument/codeAction",
    "$/cancelRequest",
    "$/setTrace",
    "workspace/didChangeConfiguration",
    "velkls/unknown",
};

constexpr const char* kUris[] = {
    "file:///a.rc",
    "file:///a.rc",
    "file:///b.rc",
    "file:///my%20dir/c.rc",
    "file://host/d.rc",
    "untitled:Untitled-1",
    "",
    "file:///%zz/e.rc",
};

constexpr const char* kScripts[] = {
    "begin\nbegin message\noutput a.msg\n1 \"Hello\\n\"\n1 \"again\"\nend message\nend\n",
    "begin\nbegin menu\noutput a.mnu\nmainmenu \"File\" 1 begin\n  menuitem \"Open\" 1\nend\n"
    "linein 2 prompt \"Name\" 8 20 default \"\" format \"X\"\nend menu\nend\n",
    "begin\r\nbegin color\r\noutput a.col\r\ncolor 1 rgx 200 100 50\r\nvelkcol 7 1\r\nend "
    "color\r\nend",
    "begin\nbegn mesage\noutput a.msg\n1 \"open\n",
    "begin\nbegin message\noutput a.rc\n0 \"x\"\nend message\nend\n",
    "\xc3\xa9\xf0\x9f\x98\x80 begin /* \xff */ end",
    "",
};

constexpr const char* kEncodings[] = {"utf-8", "utf-16", "utf-32", "latin-1"};

constexpr const char* kTexts[] = {"", "x", "\n", "\"", "1 \"x\"\n", "end message\n", "\r\n", "é"};

// A number where one is expected: small ones mostly, and the edges.
Json number(Choices& c) {
    const uint8_t b = next(c);
    switch (b % 8) {
    case 0: return -1;
    case 1: return 2147483648LL;
    case 2: return 1.5;
    default: return b % 24;
    }
}

// A value of the wrong kind, in place of a field's own.
Json wrong(Choices& c) {
    switch (next(c) % 5) {
    case 0: return nullptr;
    case 1: return "three";
    case 2: return Json::array({1});
    case 3: return Json::object();
    default: return true;
    }
}

// Mostly `good`; now and then a wrong value or nothing (discarded).
Json field(Choices& c, Json good) {
    const uint8_t b = next(c);
    if (b < 200) return good;
    if (b < 230) return wrong(c);
    return Json(Json::value_t::discarded);
}

void put(Json& object, const char* key, Json value) {
    if (!value.is_discarded()) object[key] = std::move(value);
}

Json position(Choices& c) {
    Json p = Json::object();
    put(p, "line", field(c, number(c)));
    put(p, "character", field(c, number(c)));
    return p;
}

Json range(Choices& c) {
    Json r = Json::object();
    put(r, "start", field(c, position(c)));
    put(r, "end", field(c, position(c)));
    return r;
}

Json document(Choices& c, bool with_text) {
    Json td = Json::object();
    put(td, "uri", field(c, pick(c, kUris)));
    put(td, "version", field(c, number(c)));
    if (!with_text) return td;
    put(td, "languageId", field(c, "velkrc"));
    const uint8_t b = next(c);
    if (b < 160) {
        put(td, "text", field(c, pick(c, kScripts)));
    } else {
        // Bytes of the input itself as the text.
        const size_t length = std::min<size_t>(next(c), c.size - std::min(c.at, c.size));
        put(td, "text", std::string(reinterpret_cast<const char*>(c.data + c.at), length));
        c.at += length;
    }
    return td;
}

Json params_for(Choices& c, const std::string& method) {
    Json p = Json::object();
    if (method == "initialize") {
        Json caps = Json::object();
        if (next(c) % 2 != 0) {
            Json list = Json::array();
            for (uint8_t n = next(c) % 3; n > 0; --n)
                list.push_back(pick(c, kEncodings));
            caps["general"]["positionEncodings"] = field(c, list);
        }
        put(p, "capabilities", field(c, caps));
        put(p, "processId", field(c, number(c)));
    } else if (method == "textDocument/didOpen") {
        put(p, "textDocument", field(c, document(c, true)));
    } else if (method == "textDocument/didChange") {
        put(p, "textDocument", field(c, document(c, false)));
        Json changes = Json::array();
        for (uint8_t n = next(c) % 3; n > 0; --n) {
            Json change = Json::object();
            if (next(c) % 4 != 0) put(change, "range", field(c, range(c)));
            put(change, "text", field(c, pick(c, kTexts)));
            changes.push_back(change);
        }
        put(p, "contentChanges", field(c, changes));
    } else if (method == "textDocument/hover" || method == "textDocument/completion") {
        put(p, "textDocument", field(c, document(c, false)));
        put(p, "position", field(c, position(c)));
    } else if (method == "textDocument/codeAction") {
        put(p, "textDocument", field(c, document(c, false)));
        put(p, "range", field(c, range(c)));
        put(p, "context", field(c, Json{{"diagnostics", Json::array()}}));
    } else if (method == "$/cancelRequest") {
        put(p, "id", field(c, number(c)));
    } else {
        put(p, "textDocument", field(c, document(c, false)));
    }
    return p;
}

// One message: a request, a notification, or something that is neither.
std::string message(Choices& c, int serial) {
    const std::string method = pick(c, kMethods);
    Json m = Json::object();
    put(m, "jsonrpc", field(c, "2.0"));
    switch (next(c) % 6) {
    case 0: break; // a notification
    case 1: m["id"] = "r" + std::to_string(serial); break;
    case 2: m["id"] = wrong(c); break;
    default: m["id"] = serial; break;
    }
    put(m, "method", field(c, method));
    put(m, "params", field(c, params_for(c, method)));
    // Texts taken from the input may be no UTF-8; the editor would send U+FFFD.
    std::string body = m.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (next(c) == 255) body = "[" + body + "]"; // not an object
    return body;
}

std::string framed_messages(Choices& c) {
    std::string bytes;
    for (int serial = 1; serial <= 24 && !used_up(c); ++serial) {
        const std::string body = message(c, serial);
        bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        if (next(c) % 8 == 0)
            bytes += "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n";
        bytes += "\r\n" + body;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string input;
    if (data[0] == 0) {
        input.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        Choices choices{data + 1, size - 1, 0};
        input = framed_messages(choices);
    }
    int status = 0;
    const std::vector<std::string> bodies = serve_frames(input, status);
    std::map<std::string, int> got;
    for (const std::string& out : bodies) {
        const Json reply = Json::parse(out, nullptr, false);
        if (reply.is_discarded()) finding("a reply that is not JSON", out);
        if (reply.contains("method")) continue; // a notification of the server's own
        ++got[reply["id"].dump()];
    }
    const std::map<std::string, int> due =
        answers_due(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    if (got != due) {
        std::string detail;
        for (const auto& [id, n] : due)
            detail += id + " due " + std::to_string(n) + ", got " +
                      std::to_string(got.count(id) != 0 ? got.at(id) : 0) + "; ";
        for (const auto& [id, n] : got)
            if (due.count(id) == 0) detail += id + " not due, got " + std::to_string(n) + "; ";
        finding("not every request answered exactly once", detail);
    }
    if (status != 0 && status != 1) finding("an exit status other than 0 and 1", "");
    return 0;
}
