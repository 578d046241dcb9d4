#pragma once
#include <nlohmann/json.hpp>
#include <string>

// JSON-RPC 2.0 messages as the language server protocol uses them: what came
// in, sorted by kind, and the replies and notifications that go out.

using Json = nlohmann::json;

// The error codes a reply may carry.
enum class RpcError : int {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    ServerNotInitialized = -32002,
    RequestCancelled = -32800,
};

enum class MessageKind {
    Request,      // method and id: must be answered
    Notification, // method, no id: never answered
    Response,     // id and result or error, no method: a reply to us
    Unparsable,   // not JSON at all
    Invalid,      // JSON, but not a message; `id` holds its id when it had a usable one
};

struct Incoming {
    MessageKind kind;
    Json id; // null when absent
    std::string method;
    Json params;         // null when absent
    std::string problem; // for Unparsable and Invalid: what is wrong
};

Incoming parse_message(const std::string& body);

std::string make_result(const Json& id, const Json& result);
std::string make_error(const Json& id, RpcError code, const std::string& message);
std::string make_notification(const std::string& method, const Json& params);
