/*
 * Feeds message bodies to parse_message and checks the kind, id, method and params it gives back,
 * then checks what make_result, make_error and make_notification build. Most bodies are raw string
 * literals, so quotes and backslashes reach the parser as written. Built messages are parsed again
 * before they are compared, so their spacing does not matter. The tests share no state.
 */
#include "velkls/rpc/jsonrpc.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* body;
    MessageKind kind;
    const char* id; // the id as JSON
};

TEST(JsonRpc, SortsMessagesByKind) {
    // An Invalid message still gives back an id that is a whole number or a string, as 5 to 8
    // show; an object or 1.5 is refused as an id and comes back as null. Null params pass, a
    // string does not.
    const KindCase cases[] = {
        {R"({"jsonrpc":"2.0","id":1,"method":"a"})", MessageKind::Request, "1"},
        {R"({"jsonrpc":"2.0","id":"x","method":"a","params":[1]})", MessageKind::Request, "\"x\""},
        {R"({"jsonrpc":"2.0","method":"a","params":{}})", MessageKind::Notification, "null"},
        {R"({"jsonrpc":"2.0","method":"a","params":null})", MessageKind::Notification, "null"},
        {R"({"jsonrpc":"2.0","id":4,"result":null})", MessageKind::Response, "4"},
        {R"({"jsonrpc":"2.0","id":4,"error":{"code":1,"message":"m"}})", MessageKind::Response,
         "4"},
        {R"({"jsonrpc":"2.0","id":1,"meth)", MessageKind::Unparsable, "null"},
        {"", MessageKind::Unparsable, "null"},
        {R"([{"jsonrpc":"2.0","method":"a"}])", MessageKind::Invalid, "null"},
        {R"("text")", MessageKind::Invalid, "null"},
        {R"({"jsonrpc":"2.0","id":5})", MessageKind::Invalid, "5"},
        {R"({"jsonrpc":"2.0"})", MessageKind::Invalid, "null"},
        {R"({"jsonrpc":"1.0","id":6,"method":"a"})", MessageKind::Invalid, "6"},
        {R"({"id":6,"method":"a"})", MessageKind::Invalid, "6"},
        {R"({"jsonrpc":"2.0","id":7,"method":3})", MessageKind::Invalid, "7"},
        {R"({"jsonrpc":"2.0","id":8,"method":"a","params":"p"})", MessageKind::Invalid, "8"},
        {R"({"jsonrpc":"2.0","id":{"a":1},"method":"a"})", MessageKind::Invalid, "null"},
        {R"({"jsonrpc":"2.0","id":1.5,"method":"a"})", MessageKind::Invalid, "null"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.body);
        const Incoming in = parse_message(c.body);
        EXPECT_EQ(in.kind, c.kind);
        // Parsing the expected id keeps its type: 4 must come back as a number, "x" as a string.
        EXPECT_EQ(in.id, Json::parse(c.id));
    }
}

TEST(JsonRpc, KeepsMethodAndParams) {
    const Incoming in =
        parse_message(R"({"jsonrpc":"2.0","id":2,"method":"m/x","params":{"k":[1]}})");
    EXPECT_EQ(in.method, "m/x");
    EXPECT_EQ(in.params, Json::parse(R"({"k":[1]})"));
}

TEST(JsonRpc, RefusesMessagesNestedTooDeeply) {
    // Deep enough to overflow the stack if the value were copied level by level.
    const size_t levels = 1000000;
    // The brackets balance, so this is well-formed JSON of two million bytes, and in the request
    // below only its depth can make the message Invalid.
    const std::string deep = std::string(levels, '[') + std::string(levels, ']');
    const Incoming in =
        parse_message(R"({"jsonrpc":"2.0","id":7,"method":"a","params":{"p":)" + deep + "}}");
    EXPECT_EQ(in.kind, MessageKind::Invalid);
    // The id is still read, so an error reply can name the request it answers.
    EXPECT_EQ(in.id, 7);
    EXPECT_EQ(parse_message(deep).kind, MessageKind::Invalid);
    // A request nesting as deep as the protocol's own messages is served.
    std::string nested = "1";
    // Wraps from the inside out: {"k":1} after one turn, {"k":{"k":1}} after two, 40 objects at
    // the end, with the message object around them.
    for (int level = 0; level < 40; ++level)
        nested = "{\"k\":" + nested + "}";
    const Incoming served =
        parse_message(R"({"jsonrpc":"2.0","id":8,"method":"a","params":)" + nested + "}");
    EXPECT_EQ(served.kind, MessageKind::Request);
    EXPECT_EQ(served.params, Json::parse(nested));
}

TEST(JsonRpc, BuildsRepliesAndNotifications) {
    EXPECT_EQ(Json::parse(make_result(3, Json{{"a", 1}})),
              Json::parse(R"({"jsonrpc":"2.0","id":3,"result":{"a":1}})"));
    // A null result must stay in the reply as a member, since a success is told from an error by
    // it.
    EXPECT_EQ(Json::parse(make_result("s", Json())),
              Json::parse(R"({"jsonrpc":"2.0","id":"s","result":null})"));
    EXPECT_EQ(
        Json::parse(make_error(Json(), RpcError::ParseError, "bad")),
        Json::parse(R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"bad"}})"));
    EXPECT_EQ(Json::parse(make_notification("n", Json{{"x", 2}})),
              Json::parse(R"({"jsonrpc":"2.0","method":"n","params":{"x":2}})"));
}

TEST(JsonRpc, ReplacesBytesThatAreNotUtf8) {
    // A reply must stay JSON whatever bytes a script holds.
    const std::string reply = make_result(1, Json("a\xff"
                                                  "b"));
    // The byte FF becomes the three bytes of U+FFFD. The literals are split because a hex escape
    // would take the following b as one more digit.
    EXPECT_EQ(Json::parse(reply)["result"], "a\xef\xbf\xbd"
                                            "b");
}

// A lone half of a surrogate pair, as client libraries send a text cut inside
// a pair, is taken as U+FFFD; whole pairs and escaped backslashes stay.
TEST(JsonRpc, TakesLoneSurrogatesAsReplacementCharacters) {
    const struct {
        const char* text; // the JSON string's content
        const char* read; // the text it must give
    } cases[] = {
        {R"(a\ud83db)", "a\xef\xbf\xbd"
                        "b"},
        {R"(\ude00)", "\xef\xbf\xbd"},
        {R"(\ud83d\ud83d\ude00)", "\xef\xbf\xbd\xf0\x9f\x98\x80"},
        {R"(\ud83d)", "\xef\xbf\xbd"},
        {R"(\ud83d\u0041)", "\xef\xbf\xbd"
                            "A"},
        {R"(\\ud83d)", "\\ud83d"}, // an escaped backslash, then letters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Incoming in = parse_message(
            std::string(R"({"jsonrpc":"2.0","method":"m","params":{"t":")") + c.text + "\"}}");
        // Stops at a refused message, whose params need not hold the "t" read next.
        ASSERT_EQ(in.kind, MessageKind::Notification);
        EXPECT_EQ(in.params["t"].get<std::string>(), c.read);
    }
    // A broken \u escape is still no JSON.
    EXPECT_EQ(parse_message(R"({"jsonrpc":"2.0","method":"m","params":{"t":"\uzz"}})").kind,
              MessageKind::Unparsable);
}

} // namespace
