#pragma once
#include <cstdio>
#include <string>

namespace velkrc {

// Formats one of the texts of load_errors.h into `error` and returns false,
// so that a check can end with `return fail(error, ...)`.
template <typename... Args>
bool fail(std::string& error, const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) {
        error.assign(format);
        return false;
    }
    error.assign(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(error.data(), error.size(), format, args...);
    error.pop_back();
    return false;
}

} // namespace velkrc
