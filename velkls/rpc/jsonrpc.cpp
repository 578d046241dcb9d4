#include "velkls/rpc/jsonrpc.h"

namespace {

// An id is a string or an integer; null stands for "none given".
bool usable_id(const Json& id) {
    return id.is_string() || id.is_number_integer();
}

Incoming invalid(Json id, std::string problem) {
    Incoming in{MessageKind::Invalid, usable_id(id) ? std::move(id) : Json(), "", Json(), ""};
    in.problem = std::move(problem);
    return in;
}

// Text for the error stream and replies: invalid UTF-8 would make dump() fail.
std::string dump_safe(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// No message of the protocol nests this deep; values below it are dropped as
// they are read, since copying a value recurses once for each level.
constexpr int kMessageDepthMax = 64;

bool hex4(const std::string& s, size_t at, unsigned& value) {
    if (at + 4 > s.size()) return false;
    value = 0;
    for (size_t k = at; k < at + 4; ++k) {
        const char c = s[k];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

// A \u escape of half a surrogate pair without its other half becomes
// \ufffd, as an editor decodes it; the text keeps its length. False when
// there was none.
bool replace_lone_surrogates(std::string& s) {
    bool in_string = false, changed = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (!in_string || c == '"') {
            if (c == '"') in_string = !in_string;
            continue;
        }
        if (c != '\\' || i + 1 >= s.size()) continue;
        unsigned unit = 0, next = 0;
        if (s[i + 1] != 'u' || !hex4(s, i + 2, unit)) {
            ++i; // the escaped character
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 7 < s.size() && s[i + 6] == '\\' &&
            s[i + 7] == 'u' && hex4(s, i + 8, next) && next >= 0xDC00 && next <= 0xDFFF) {
            i += 11; // a whole pair
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            s.replace(i + 2, 4, "fffd");
            changed = true;
        }
        i += 5;
    }
    return changed;
}

} // namespace

Incoming parse_message(const std::string& body) {
    bool too_deep = false;
    const auto within_depth = [&too_deep](int depth, Json::parse_event_t, Json&) {
        if (depth < kMessageDepthMax) return true;
        too_deep = true;
        return false;
    };
    Json message = Json::parse(body, within_depth, false);
    if (message.is_discarded() && !too_deep && body.find("\\u") != std::string::npos) {
        std::string mended = body;
        if (replace_lone_surrogates(mended)) message = Json::parse(mended, within_depth, false);
    }
    if (message.is_discarded()) {
        return Incoming{MessageKind::Unparsable, Json(), "", Json(), "the message is not JSON"};
    }
    if (!message.is_object()) return invalid(Json(), "a message must be a JSON object");
    Json id;
    const bool has_id = message.contains("id");
    if (has_id) id = message["id"];
    if (too_deep) return invalid(id, "the message nests deeper than 64 levels");
    const auto version = message.find("jsonrpc");
    if (version == message.end() || *version != "2.0")
        return invalid(id, "\"jsonrpc\" must be \"2.0\"");
    if (has_id && !usable_id(id) && !id.is_null())
        return invalid(Json(), "\"id\" must be a string or an integer");
    const auto method = message.find("method");
    if (method == message.end()) {
        if (has_id && (message.contains("result") || message.contains("error")))
            return Incoming{MessageKind::Response, id, "", Json(), ""};
        return invalid(id, "a message without \"method\" that is not a response");
    }
    if (!method->is_string()) return invalid(id, "\"method\" must be a string");
    Json params;
    const auto found = message.find("params");
    // A null is taken as no params: clients send it for methods without any.
    if (found != message.end() && !found->is_null()) {
        if (!found->is_object() && !found->is_array())
            return invalid(id, "\"params\" must be an object or an array");
        params = std::move(*found); // a document's text is not copied
    }
    const MessageKind kind = has_id ? MessageKind::Request : MessageKind::Notification;
    return Incoming{kind, id, method->get<std::string>(), std::move(params), ""};
}

std::string make_result(const Json& id, const Json& result) {
    return dump_safe(Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
}

std::string make_error(const Json& id, RpcError code, const std::string& message) {
    const Json error = {{"code", static_cast<int>(code)}, {"message", message}};
    return dump_safe(Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", error}});
}

std::string make_notification(const std::string& method, const Json& params) {
    return dump_safe(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}
