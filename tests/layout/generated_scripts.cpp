/*
 * Draws a random script from a seed and returns it as text. One generator object holds the random
 * engine, the line end in use and the text so far; its methods append a separator and then one
 * symbol, and the section writers call them in the order the script needs. All choices come from
 * that one engine in call order, so a seed repeats its script, while a draw added or moved changes
 * what follows it.
 */
#include "tests/layout/generated_scripts.h"

#include <random>

namespace {

struct Gen {
    std::mt19937 rng;
    bool crlf;
    std::string out;

    // The remainder lies in 0 to n - 1, so n must be above 0. Unlike the standard distributions,
    // whose algorithm is left to the library, this gives a seed the same draws on every platform.
    int pick(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    std::string eol() const { return crlf ? "\r\n" : "\n"; }

    std::string comment() {
        switch (pick(4)) {
        case 0: return "/* note */";
        case 1: return "/*" + eol() + "   more lines" + eol() + "*/";
        case 2: return "/***/";
        default: return "/* a / b * c */";
        }
    }

    // Blanks between two symbols: never empty, sometimes a comment among them.
    void gap() {
        // Half the gaps are one to three blanks or tabs, three in ten are one to three line ends
        // with up to two blanks before each, and the rest hold a comment.
        const int kind = pick(10);
        if (kind < 5)
            out += std::string(static_cast<size_t>(1 + pick(3)), kind == 4 ? '\t' : ' ');
        else if (kind < 8)
            for (int i = pick(3); i >= 0; --i)
                out += std::string(static_cast<size_t>(pick(3)), ' ') + eol();
        else {
            // A comment alone would join the symbols on its two sides, as cased() makes use of, so
            // a blank goes before it and a blank or line end behind.
            out += ' ';
            out += comment();
            out += chance(50) ? eol() : " ";
        }
    }

    std::string cased(const char* keyword) {
        std::string word = keyword;
        const int how = pick(4);
        for (char& c : word)
            if (how == 1 || (how == 2 && chance(50))) c = static_cast<char>(c - 'a' + 'A');
        // A comment inside a keyword joins its halves.
        if (how == 3 && word.size() > 2) word.insert(1 + static_cast<size_t>(pick(2)), "/**/");
        return word;
    }

    void word(const char* keyword) {
        gap();
        out += cased(keyword);
    }

    void number(int value) {
        gap();
        // A character the scanner skips, alone or against the number.
        if (chance(4)) out += chance(50) ? "; " : ";";
        std::string digits = std::to_string(value < 0 ? -value : value);
        if (chance(15)) digits = "00" + digits;
        if (chance(10) && digits.size() > 1) digits.insert(1, "/*d*/");
        out += value < 0 ? "-" : (chance(10) ? "+" : "");
        out += digits;
        // The character behind the digits ends the number and is dropped.
        if (chance(4)) out += chance(50) ? "x" : "#";
    }

    // A menu's texts hold at most 254 characters; a message's are cut at 511.
    void text(int longest = 700, bool may_break = false) {
        gap();
        // A string that a line feed cuts off, a comment left in its line.
        if (may_break && chance(5)) {
            out += "\"cut off /* in it */" + eol();
            return;
        }
        std::string s = "\"";
        // Kind 0 gives 100 to longest - 1 characters, at most 699 for a message and 199 for a menu
        // text, so longest must be above 100. Kinds 5 to 7 share the short text.
        const int kind = pick(8);
        if (kind == 0)
            s += std::string(static_cast<size_t>(100 + pick(longest - 100)), 'x');
        else if (kind == 1)
            s += "esc \\n \\x41\\101 \\\" \\\\ tab\t";
        else if (kind == 2)
            s += "joined \\" + eol() + "  on";
        else if (kind == 3)
            s += "with /* a comment */ inside";
        else if (kind == 4)
            s += "";
        else
            s += "text " + std::to_string(pick(1000));
        out += s + "\"";
    }

    void name(const char* file) {
        gap();
        out += chance(30) ? std::string("Out.") + file : std::string("out.") + file;
    }
};

void messages(Gen& g) {
    g.word("begin");
    g.word("message");
    g.word("output");
    g.name("msg");
    const int count = 1 + g.pick(6);
    for (int i = 0; i < count; ++i) {
        g.number(count - i); // in any order, each once
        g.text(700, true);
        if (g.chance(10)) g.out += g.eol();
    }
    g.word("end");
    g.word("message");
}

void menus(Gen& g) {
    g.word("begin");
    g.word("menu");
    g.word("output");
    g.name("mnu");
    const int count = 1 + g.pick(4);
    // Both sorts of menu take their number from n, so no number comes twice in a section.
    for (int n = 1; n <= count; ++n) {
        if (g.chance(50)) {
            g.word("mainmenu");
            g.text(200);
            g.number(n);
            g.word("begin");
            for (int i = g.pick(4); i > 0; --i) {
                g.word("menuitem");
                g.text(200);
                g.number(g.pick(400) - 100);
            }
            g.word("end");
        } else {
            g.word("linein");
            g.number(n);
            g.word("prompt");
            g.text(200);
            g.number(g.pick(300));
            g.number(g.pick(300));
            g.word("default");
            g.text(200);
            g.word("format");
            g.text(200);
        }
    }
    g.word("end");
    g.word("menu");
}

void colors(Gen& g) {
    g.word("begin");
    g.word("color");
    g.word("output");
    g.name("col");
    for (int i = g.pick(6); i > 0; --i) {
        if (g.chance(30)) {
            g.word("velkcol");
            // From -35000 to 34999, so some values fall outside a signed 16-bit number.
            g.number(g.pick(70000) - 35000);
            g.number(g.pick(20));
            continue;
        }
        g.word("color");
        g.number(g.pick(20) - 2);
        const int type = g.pick(3);
        g.word(type == 0 ? "rgb" : type == 1 ? "palettergb" : "wincol");
        // wincol is followed by one value, the two other types by three.
        for (int v = type == 2 ? 1 : 3; v > 0; --v)
            g.number(g.pick(600) - 50);
    }
    g.word("end");
    g.word("color");
}

} // namespace

std::string generated_script(uint32_t seed) {
    Gen g{std::mt19937(seed), false, {}};
    g.crlf = g.chance(30);
    if (g.chance(5)) g.out += "\xef\xbb\xbf"; // a byte order mark: three skipped characters
    if (g.chance(30)) g.out += g.comment() + g.eol();
    // Nothing stands before this keyword that it must be kept apart from, so it goes without the
    // gap of word().
    g.out += g.cased("begin");
    for (int s = 1 + g.pick(4); s > 0; --s) {
        const int kind = g.pick(3);
        if (kind == 0) messages(g);
        if (kind == 1) menus(g);
        if (kind == 2) colors(g);
        if (g.chance(30)) g.out += g.eol() + g.eol();
    }
    g.word("end");
    switch (g.pick(4)) {
    case 0: break;
    case 1: g.out += g.eol() + g.eol(); break;
    case 2: g.out += " /* after the end */ " + g.eol() + "junk"; break;
    // The literal is in two parts because a hex escape takes in every hex digit behind it, and the
    // "a" of "after" is one.
    default: g.out += std::string("\x1a") + "after ctrl-z"; break;
    }
    return g.out;
}
