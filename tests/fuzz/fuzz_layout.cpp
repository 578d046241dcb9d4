// The layout on random scripts: for every input without an error, the laid-out
// text compiles to the same files with the same warnings, laying it out again
// changes nothing, and its comments and symbols are the same bytes in order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/layout/script_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    const std::string failure = layout_property_failure(script);
    if (!failure.empty()) {
        std::fprintf(stderr, "fuzz_layout: %.2000s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
