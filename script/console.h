#pragma once
#include <cstddef>
#include <cstdio>

// The two streams every subsystem prints on: diagnostics on `err`, reports on
// `out`. The program leaves them at stderr and stdout; tests and fuzz targets
// point them at files of their own so that the compiler can run in-process.
struct Console {
    std::FILE* out;
    std::FILE* err;
};

Console& console();

enum class ConsoleStream { OUT, ERR };

// Every byte the programs print goes through here. A write to one stream
// first flushes what the other holds, so that two streams sent to one file
// keep the order of the writes.
void console_write(ConsoleStream stream, const char* bytes, size_t size);
void console_print(ConsoleStream stream, const char* text);
void console_flush();

// For a program's main, before it prints anything: stdout and stderr get
// buffers of their own, flushed at each newline when they are a terminal.
// Whatever they hold is written when the program returns from main or exits.
void buffer_standard_streams();
