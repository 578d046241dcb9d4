#include "tests/fuzz/output_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "script/source_file.h"
#include "script/symbol.h"

OutputNames scan_output_names(const char* script_path) {
    OutputNames found{{}, false};
    static SourceFile src{}; // holds a stream buffer too large for the stack
    src.name = script_path;
    open_source(src);
    if (src.open_failed != 0) {
        std::fprintf(stderr, "fuzz: cannot open %s\n", script_path);
        std::abort();
    }
    // Both passes of a section read the same symbols from the same places, so
    // one straight scan sees every name the compiler can meet.
    static Symbol sym{};
    bool after_output = false;
    while (scan_symbol(src, sym) == 0) {
        if (after_output && sym.type == SymbolType::UKSTRING) {
            found.names.insert(sym.text);
            if (std::strchr(sym.text, '/') != nullptr) found.leaves_folder = true;
        }
        after_output = sym.type == SymbolType::OUTPUT;
    }
    close_source(src);
    return found;
}
