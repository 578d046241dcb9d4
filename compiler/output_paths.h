#pragma once
#include <cstddef>

// Output names as the scripts give them, placed inside the output folder.
inline constexpr size_t kPathMax = 4096;

// `dir`/`name`, or `name` alone when `dir` is nullptr. False when it does not fit.
bool join_output_path(char* out, size_t size, const char* dir, const char* name);

// An absolute name, or one whose `..` parts climb above the folder it starts in.
bool name_escapes_folder(const char* name);

// The path with "." parts, repeated slashes and "x/.." pairs taken out, so that
// two spellings of one place compare equal (links are not followed).
void normalize_path(char* out, size_t size, const char* path);

// The folder a path lies in: everything before its last slash, "." without one.
void folder_of(char* out, size_t size, const char* path);
