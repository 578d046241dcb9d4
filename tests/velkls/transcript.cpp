/*
 * Turns a transcript's text into the bytes to send and the replies, status and error text to
 * expect, and checks real output against them. The parser reads one line at a time and appends to
 * the result's input, so messages and raw bytes keep the order in which they were written. Framed
 * output is cut back into bodies, which can then be parsed and compared field by field with the
 * expected replies.
 */
#include "tests/velkls/transcript.h"

#include <cstdlib>

namespace {

// A backslash before any other character yields that character, so a doubled one gives a single
// backslash. One that ends the string is kept, and an x without two characters after it stays a
// plain x.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out.push_back(s[i]);
            continue;
        }
        const char c = s[++i];
        if (c == 'r')
            out.push_back('\r');
        else if (c == 'n')
            out.push_back('\n');
        else if (c == 't')
            out.push_back('\t');
        else if (c == 'x' && i + 2 < s.size()) {
            out.push_back(static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16)));
            i += 2;
        } else
            out.push_back(c);
    }
    return out;
}

// Expands @@repeat N TEXT@@ in the raw line before it is parsed as JSON.
std::string expand(const std::string& line) {
    std::string out;
    size_t i = 0;
    for (;;) {
        const size_t at = line.find("@@repeat ", i);
        if (at == std::string::npos) break;
        // The 9 is the length of the opening marker. TEXT ends at the first @@ after it, so it
        // cannot hold @@ itself; an unclosed marker is copied unchanged by the last append. For
        // example, "@@repeat 3 a{n},@@" becomes "a1,a2,a3,".
        const size_t close = line.find("@@", at + 9);
        if (close == std::string::npos) break;
        out.append(line, i, at - i);
        const std::string inner = line.substr(at + 9, close - at - 9);
        const size_t blank = inner.find(' ');
        const long count = std::strtol(inner.substr(0, blank).c_str(), nullptr, 10);
        const std::string text = blank == std::string::npos ? "" : inner.substr(blank + 1);
        for (long k = 1; k <= count; ++k) {
            // {n} in the text stands for the copy's number, from 1.
            std::string copy = text;
            // Searching from the start each time still ends, because the digits put in can never
            // form another {n}.
            for (size_t at_n = copy.find("{n}"); at_n != std::string::npos; at_n = copy.find("{n}"))
                copy.replace(at_n, 3, std::to_string(k));
            out += copy;
        }
        i = close + 2;
    }
    out.append(line, i, std::string::npos);
    return out;
}

} // namespace

// Appends to `out` without clearing it, and stops at the first bad line with whatever the earlier
// lines added still in place.
bool parse_transcript(const std::string& text, Transcript& out, std::string& problem) {
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Skipped lines count too, so the number in `problem` matches the transcript.
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("--> ", 0) == 0) {
            const nlohmann::json message =
                nlohmann::json::parse(expand(line.substr(4)), nullptr, false);
            if (message.is_discarded()) {
                problem = where + "a message that is not JSON";
                return false;
            }
            // The length is taken from the dumped body, not from the line: parsing drops the
            // original spacing, and expansion changes the size.
            const std::string body = message.dump();
            out.input += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        } else if (line.rfind("raw ", 0) == 0) {
            // Expansion runs before unescaping, so \x40\x40 sends a literal @@ that is not taken
            // for a marker.
            out.input += unescape(expand(line.substr(4)));
        } else if (line.rfind("<-- ", 0) == 0) {
            const nlohmann::json reply = nlohmann::json::parse(line.substr(4), nullptr, false);
            if (reply.is_discarded()) {
                problem = where + "an expected reply that is not JSON";
                return false;
            }
            out.replies.push_back(reply);
        } else if (line.rfind("status ", 0) == 0) {
            out.status = std::atoi(line.c_str() + 7);
        } else if (line.rfind("stderr ", 0) == 0) {
            out.err += unescape(line.substr(7));
        } else {
            problem = where + "not a transcript line";
            return false;
        }
    }
    return true;
}

// On a mismatch the innermost call writes the reason and each caller puts its key or index in
// front, giving for example "/result/items/1 is 3, not 2".
bool holds(const nlohmann::json& actual, const nlohmann::json& expected, std::string& where) {
    if (expected == "<any>") return true;
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const auto found = actual.find(it.key());
            // Tested before the recursion, since only here is it known whether the field exists;
            // elsewhere "<absent>" is compared as an ordinary string.
            if (it.value() == "<absent>") {
                if (found != actual.end()) {
                    where = "/" + it.key() + " is present";
                    return false;
                }
                continue;
            }
            if (found == actual.end()) {
                where = "/" + it.key() + " is missing";
                return false;
            }
            if (!holds(*found, it.value(), where)) {
                where.insert(0, it.key());
                where.insert(0, 1, '/');
                return false;
            }
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) {
            where = " has " + std::to_string(actual.is_array() ? actual.size() : 0) +
                    " elements, not " + std::to_string(expected.size());
            return false;
        }
        for (size_t i = 0; i < expected.size(); ++i)
            if (!holds(actual[i], expected[i], where)) {
                where.insert(0, std::to_string(i));
                where.insert(0, 1, '/');
                return false;
            }
        return true;
    }
    if (actual != expected) {
        where = " is " + actual.dump() + ", not " + expected.dump();
        return false;
    }
    return true;
}

// Empty output is well framed and adds nothing. On failure, bodies already cut out stay in
// `bodies`.
bool split_frames(const std::string& output, std::vector<std::string>& bodies) {
    size_t at = 0;
    while (at < output.size()) {
        const size_t blank = output.find("\r\n\r\n", at);
        if (blank == std::string::npos) return false;
        const std::string header = output.substr(at, blank - at);
        const std::string name = "Content-Length: ";
        if (header.rfind(name, 0) != 0 || header.find("\r\n") != std::string::npos) return false;
        const size_t length = std::strtoul(header.c_str() + name.size(), nullptr, 10);
        at = blank + 4;
        // Comparing with the bytes left cannot wrap, as `at` is never past the end. For
        // "Content-Length: 2\r\n\r\n{}", `blank` is 17 and `at` 21, leaving exactly 2 of 23 bytes.
        if (output.size() - at < length) return false;
        bodies.push_back(output.substr(at, length));
        at += length;
    }
    return true;
}
