// The language server's message layer on arbitrary bytes: the input is read as
// framed messages and each one handled, as the server's loop does. Every
// request with a usable id must be answered exactly once, by a message that is
// JSON and carries that id; nothing else may be answered.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "velkls/rpc/frame.h"
#include "velkls/rpc/jsonrpc.h"
#include "velkls/server.h"

namespace {

[[noreturn]] void finding(const char* what, const std::string& body) {
    std::fprintf(stderr, "fuzz_lsp_messages: %s\n  message: %.400s\n", what, body.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FrameSource source = frame_source_bytes(reinterpret_cast<const char*>(data), size);
    Server server;
    std::string body, fault;
    std::vector<std::string> outbox;
    while (server.phase != ServerPhase::Exited &&
           read_frame(source, body, fault) == FrameStatus::Frame) {
        const Incoming in = parse_message(body);
        outbox.clear();
        handle_message(server, body, outbox);
        size_t answers = 0;
        for (const std::string& out : outbox) {
            const Json reply = Json::parse(out, nullptr, false);
            if (reply.is_discarded()) finding("a reply that is not JSON", body);
            if (reply.contains("method")) continue; // a notification of the server's own
            ++answers;
            if (in.kind == MessageKind::Request && reply["id"] != in.id)
                finding("a reply with another id", body);
        }
        const bool must_answer = in.kind == MessageKind::Request ||
                                 in.kind == MessageKind::Invalid ||
                                 in.kind == MessageKind::Unparsable;
        if (answers != (must_answer ? 1u : 0u)) finding("not answered exactly once", body);
    }
    return 0;
}
