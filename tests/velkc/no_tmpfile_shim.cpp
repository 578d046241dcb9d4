// Loaded with LD_PRELOAD: a system without anonymous files. Every open that
// asks for O_TMPFILE fails as a filesystem without them fails it; every other
// open goes through.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);

// Each refusal adds a line to the file named by VELK_SHIM_LOG, so that a test
// sees that the program met the refusal.
bool asks_for_tmpfile(int flags) {
    if ((flags & O_TMPFILE) != O_TMPFILE) return false;
    if (const char* log = std::getenv("VELK_SHIM_LOG")) {
        if (std::FILE* out = std::fopen(log, "a")) {
            std::fputs("O_TMPFILE refused\n", out);
            std::fclose(out);
        }
    }
    return true;
}

mode_t mode_of(int flags, va_list args) {
    return (flags & O_CREAT) != 0 || asks_for_tmpfile(flags) ? va_arg(args, mode_t) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    if (asks_for_tmpfile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto real = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    if (asks_for_tmpfile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto real = reinterpret_cast<OpenAtFn>(dlsym(RTLD_NEXT, "openat"));
    return real(dir, path, flags, mode);
}
}
