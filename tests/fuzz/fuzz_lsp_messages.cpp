// The language server on arbitrary bytes: the input is handed to the whole
// server as its standard input, read by its own thread and queued as an
// editor's messages would be. Every request with a usable id that comes before
// the end (exit, or input that cannot be read on) must be answered exactly
// once, cancelled or not, by a message that is JSON and carries that id; a
// message that is no JSON or no message gets one error; nothing else is
// answered.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int status = 0;
    const std::vector<std::string> bodies =
        serve_frames(std::string(reinterpret_cast<const char*>(data), size), status);
    std::map<std::string, int> got;
    for (const std::string& out : bodies) {
        const Json reply = Json::parse(out, nullptr, false);
        if (reply.is_discarded()) finding("a reply that is not JSON", out);
        if (reply.contains("method")) continue; // a notification of the server's own
        ++got[reply["id"].dump()];
    }
    const std::map<std::string, int> due = answers_due(data, size);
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
