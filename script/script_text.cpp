#include "script/script_text.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

// How the script reader sees each byte, as far as writing a script needs it.
inline constexpr uint8_t kClassLetter = 1;    // 'A'..'Z', 'a'..'z'
inline constexpr uint8_t kClassUpper = 2;     // 'A'..'Z'
inline constexpr uint8_t kClassSeparator = 4; // blank, tab, line feed: end a word
inline constexpr uint8_t kClassControl = 8;   // 0..31 and 127
inline constexpr uint8_t kClassHigh = 16;     // 128..255

constexpr std::array<uint8_t, 256> make_byte_classes() {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        uint8_t bits = 0;
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) bits |= kClassLetter;
        if (b >= 'A' && b <= 'Z') bits |= kClassUpper;
        if (b == ' ' || b == '\t' || b == '\n') bits |= kClassSeparator;
        if (b < 32 || b == 127) bits |= kClassControl;
        if (b >= 128) bits |= kClassHigh;
        table[static_cast<size_t>(b)] = bits;
    }
    return table;
}

inline constexpr std::array<uint8_t, 256> kByteClasses = make_byte_classes();

constexpr bool has_class(unsigned char byte, uint8_t bits) {
    return (kByteClasses[byte] & bits) != 0;
}

// The script language's keywords: a file name equal to one would be read as it.
inline constexpr std::array<std::string_view, 16> kKeywords = {
    "begin",  "end",     "output", "message",    "menu", "mainmenu", "menuitem", "linein",
    "prompt", "default", "format", "palettergb", "rgb",  "color",    "wincol",   "velkcol"};

inline constexpr size_t kWordMax = 512; // the reader keeps no more of a word

// The letter after the backslash of a named escape, or 0 when there is none.
char named_escape(unsigned char byte) {
    switch (byte) {
    case '"': return '"';
    case '\\': return '\\';
    case 7: return 'a';
    case 8: return 'b';
    case 9: return 't';
    case 10: return 'n';
    case 11: return 'v';
    case 12: return 'f';
    case 13: return 'r';
    default: return 0;
    }
}

void append_hex_escape(std::string& script, unsigned char byte) {
    char escape[5];
    // Always two digits: the reader takes at most two, so a digit after it stays a character.
    std::snprintf(escape, sizeof escape, "\\x%02x", unsigned{byte});
    script += escape;
}

} // namespace

void append_quoted(std::string& script, std::string_view text) {
    script += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        // A stretch of bytes that stand as they are is copied in one piece.
        size_t plain = i;
        while (plain < text.size()) {
            const auto b = static_cast<unsigned char>(text[plain]);
            if (named_escape(b) != 0 || has_class(b, kClassControl | kClassHigh)) break;
            if (b == '/' && plain + 1 < text.size() && text[plain + 1] == '*') break;
            ++plain;
        }
        script.append(text, i, plain - i);
        if (plain == text.size()) break;
        i = plain;
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool opens_comment = byte == '/' && i + 1 < text.size() && text[i + 1] == '*';
        if (const char letter = named_escape(byte); letter != 0) {
            script += '\\';
            script += letter;
        } else if (opens_comment || has_class(byte, kClassControl | kClassHigh)) {
            append_hex_escape(script, byte);
        } else {
            script += static_cast<char>(byte);
        }
    }
    script += '"';
}

bool output_word(std::string_view name, std::string& word) {
    word.clear();
    if (name.empty() || name.size() > kWordMax) return false;
    if (!has_class(static_cast<unsigned char>(name[0]), kClassLetter)) return false;
    if (name.find("/*") != std::string_view::npos) return false;
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (has_class(byte, kClassSeparator | kClassControl)) return false;
        word += has_class(byte, kClassUpper) ? static_cast<char>(byte + ('a' - 'A')) : ch;
    }
    for (const std::string_view keyword : kKeywords) {
        if (word == keyword) return false;
    }
    return true;
}

std::string_view base_name(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void append_number(std::string& script, long number) {
    script += ' ';
    script += std::to_string(number);
}
