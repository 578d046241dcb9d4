#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// A transcript: the bytes a client sends to velkls and what must come back.
//
//   # a comment                     blank lines and comments are skipped
//   --> {"jsonrpc":"2.0",...}       a message, framed with Content-Length
//   raw Content-Length: 2\r\n\r\n   bytes sent as they stand (\r \n \t \\ \xHH)
//   <-- {"id":1,"result":{...}}     the next message from the server holds these fields
//   status 1                        the exit status (0 when not given)
//   stderr velkls: ...\n            the whole standard error (empty when not given)
//
// In a "-->" or "raw" line, @@repeat N TEXT@@ stands for N copies of TEXT, so
// that a large document fits on one line; {n} in TEXT is the copy's number.

struct Transcript {
    std::string input;                   // every byte sent
    std::vector<nlohmann::json> replies; // expected, in order
    int status = 0;
    std::string err;
};

bool parse_transcript(const std::string& text, Transcript& out, std::string& problem);

// Does `actual` hold every field of `expected`? Objects match partially, arrays
// element by element and of the same length; the string "<absent>" as a field's
// value requires the field to be missing, and "<any>" matches any value.
bool holds(const nlohmann::json& actual, const nlohmann::json& expected, std::string& where);

// The message bodies of a server's framed output; false when it is not framed.
bool split_frames(const std::string& output, std::vector<std::string>& bodies);
