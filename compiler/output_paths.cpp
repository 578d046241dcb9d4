/*
 * Works on output paths purely as text, without asking the file system, so links and missing
 * folders play no part. Joining and finding the folder work on the raw string, while the escape
 * test and the normalizing walk the path part by part through one shared splitter. Results go into
 * the caller's buffer, whose size bounds each write.
 */
#include "compiler/output_paths.h"

#include <algorithm>
#include <cstring>

namespace {

// Calls `part(begin, length)` for each part of `path` between slashes, empty ones skipped.
template <typename Part>
void for_each_part(const char* path, Part part) {
    const char* p = path;
    while (*p != '\0') {
        while (*p == '/')
            ++p;
        const char* begin = p;
        while (*p != '\0' && *p != '/')
            ++p;
        // A trailing slash leaves an empty part at the end of the string, which must not count as
        // a name.
        if (p > begin) part(begin, static_cast<size_t>(p - begin));
    }
}

bool is_part(const char* begin, size_t length, const char* text) {
    return length == std::strlen(text) && std::memcmp(begin, text, length) == 0;
}

} // namespace

bool join_output_path(char* out, size_t size, const char* dir, const char* name) {
    const size_t dir_length = dir == nullptr ? 0 : std::strlen(dir);
    // An empty `dir` still gets a slash, so "" and "a" give "/a"; "out/" gets no second one.
    const bool slash = dir != nullptr && (dir_length == 0 || dir[dir_length - 1] != '/');
    const size_t name_length = std::strlen(name);
    const size_t length = dir_length + (slash ? 1 : 0) + name_length;
    if (length >= size) return false;
    if (dir_length > 0) std::memcpy(out, dir, dir_length);
    if (slash) out[dir_length] = '/';
    std::memcpy(out + length - name_length, name, name_length + 1);
    return true;
}

// The depth is tested after each part, not just at the end: "a/../../b" goes 1, 0, -1, 0 and
// escapes.
bool name_escapes_folder(const char* name) {
    if (name[0] == '/') return true;
    long depth = 0;
    bool escapes = false;
    for_each_part(name, [&](const char* begin, size_t length) {
        if (is_part(begin, length, ".")) return;
        depth += is_part(begin, length, "..") ? -1 : 1;
        if (depth < 0) escapes = true;
    });
    return escapes;
}

void normalize_path(char* out, size_t size, const char* path) {
    if (size == 0) return;
    size_t used = 0;
    out[0] = '\0';
    const bool absolute = path[0] == '/';
    if (absolute && size > 1) {
        out[0] = '/';
        out[1] = '\0';
        used = 1;
    }
    // Everything before `root` (the leading slash, if any) is never removed by a "..".
    const size_t root = used;
    for_each_part(path, [&](const char* begin, size_t length) {
        if (is_part(begin, length, ".")) return;
        if (is_part(begin, length, "..")) {
            // Drop the last part unless there is none, or it is itself a "..".
            const char* last = std::strrchr(out + root, '/');
            const char* last_part = last != nullptr ? last + 1 : out + root;
            if (used > root && std::strcmp(last_part, "..") != 0) {
                used = static_cast<size_t>(last_part - out);
                if (used > root) --used; // the slash before it
                out[used] = '\0';
                return;
            }
            // A relative path keeps its leading ".." parts, so "../../a" stays as it is.
            if (absolute) return; // above the root is the root
        }
        const size_t need = (used > root ? 1 : 0) + length;
        if (used + need + 1 > size) return;
        if (used > root) out[used++] = '/';
        std::memcpy(out + used, begin, length);
        used += length;
        out[used] = '\0';
    });
    // A relative path whose parts cancel out, such as "a/..", becomes ".".
    if (used == 0 && size > 1) {
        out[0] = '.';
        out[1] = '\0';
    }
}

void folder_of(char* out, size_t size, const char* path) {
    if (size == 0) return;
    const char* slash = std::strrchr(path, '/');
    size_t length = 1;
    if (slash == nullptr) {
        out[0] = '.';
    } else if (slash == path) {
        out[0] = '/';
    } else {
        length = std::min(static_cast<size_t>(slash - path), size - 1);
        std::memcpy(out, path, length);
    }
    // With a `size` of 1 this overwrites the single character set above, leaving an empty string.
    out[std::min(length, size - 1)] = '\0';
}
