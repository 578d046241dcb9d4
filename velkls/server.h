#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "velkls/analysis.h"
#include "velkls/rpc/jsonrpc.h"
#include "velkls/text_document.h"

// The language server's state between two messages, and the handling of one
// message. Every reply and notification is appended to an outbox of bodies,
// so that the loop, the tests and the fuzz target share one path.

enum class ServerPhase {
    Uninitialized, // only initialize and exit are served
    Running,
    ShutDown, // after shutdown: only exit
    Exited,
};

struct OpenDocument {
    TextDocument doc;
    Analysis analysis;
};

struct Server {
    ServerPhase phase = ServerPhase::Uninitialized;
    int exit_status = 1;
    PositionEncoding encoding = PositionEncoding::Utf16;
    std::map<std::string, OpenDocument> documents;
};

void handle_message(Server& server, const std::string& body, std::vector<std::string>& outbox);

// Reads framed messages from `in` until exit or the end of input and writes
// the replies to `out`; faults of the input go to `err`. Returns the status.
int run_server(int in, int out, std::FILE* err);
