/*
 * Replaces the global console() pair with two temporary files on construction, restores it before
 * they close, and lets a test read back what was written.
 */
#pragma once
#include <cstdio>
#include <string>

#include "script/console.h"

// Points both console streams at temporary files while it lives.
struct Capture {
    Console saved = console();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();

    Capture() { console() = Console{out, err}; }
    ~Capture() {
        console() = saved;
        std::fclose(out);
        std::fclose(err);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // The file is rewound but not truncated: a second call with no writes between returns the same
    // text.
    static std::string take(std::FILE* file) {
        std::fflush(file);
        std::string text;
        std::rewind(file);
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            text += static_cast<char>(c);
        std::rewind(file);
        return text;
    }
    std::string out_text() { return take(out); }
    std::string err_text() { return take(err); }
};
