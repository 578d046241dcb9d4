#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velkls/analysis.h"
#include "velkls/rpc/json_out.h"
#include "velkls/rpc/jsonrpc.h"
#include "velkls/text_document.h"

// The language server's state between two messages, and the handling of one
// message. Changes to a document are applied at once and compiled later: a
// document with changes not yet compiled is stale, and every stale document
// is compiled and its diagnostics published before the server sends anything
// else, so that replies and diagnostics keep the order of the messages.

enum class ServerPhase {
    Uninitialized, // only initialize and exit are served
    Running,
    ShutDown, // after shutdown: only exit
    Exited,
};

struct OpenDocument {
    TextDocument doc;
    Analysis analysis;    // the reports of the last compile
    bool stale = false;   // changed since
    int64_t compiles = 0; // how many compiles it had: the pull diagnostics' result id
    // The whole outline of the text as it is, once asked for: an editor asks
    // for it again and again (outline, breadcrumbs, folding) between changes.
    // Dropped at the next change.
    mutable std::shared_ptr<const Analysis> outline;
    // The sections and main menus alone, for folding: kept in the same way,
    // and made by the compile that gives the diagnostics once folds are asked for.
    mutable std::shared_ptr<const Analysis> folds;
    // The client has asked for the outline or the folds: after a change it is
    // built again while nothing waits, so that the next request finds it.
    mutable bool outline_asked = false;
};

struct Server {
    ServerPhase phase = ServerPhase::Uninitialized;
    int exit_status = 1;
    PositionEncoding encoding = PositionEncoding::Utf16;
    std::map<std::string, OpenDocument> documents;
    std::vector<std::string> stale; // URIs of stale documents, in the order they changed
};

// Where what the server sends goes: bodies into an outbox (tests, fuzz
// targets), or framed straight to a descriptor.
struct Outlet {
    std::vector<std::string>* outbox;
    int fd;
    bool failed; // a write to fd failed
};

// Handles one message that has been parsed; requests are answered through
// `outlet`. A request marked as cancelled is answered with RequestCancelled
// and not run.
void handle_incoming(Server& server, Incoming& in, Outlet& outlet, bool cancelled = false);

// A message over the size limit, read past: refused with an error when it was
// a request with a usable id, else told in a window/logMessage.
void refuse_oversized(Server& server, size_t length, const std::string& id,
                      const std::string& method, Outlet& outlet);

// Compiles every stale document and publishes its diagnostics.
void publish_stale(Server& server, Outlet& outlet);

// Builds the outline of one document whose client asks for outlines and
// that has none for its text; false when there was none to build.
bool build_an_outline(Server& server);
// Is there an outline that build_an_outline would build?
bool outline_wanted(const Server& server);

// One message, as handle_incoming, then every stale document published.
void handle_message(Server& server, const std::string& body, std::vector<std::string>& outbox);

// Reads framed messages from `in` in a thread of its own until exit or the
// end of input, and writes the replies to `out`; faults of the input go to
// `err`. Returns the status.
int run_server(int in, int out, std::FILE* err);
