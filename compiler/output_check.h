#pragma once
#include <cstddef>

// Whether velkrc's open of an output (create it, or empty it, for reading
// and writing) would succeed, found without creating or changing anything:
// 0 when it would, else the errno it would fail with. It fails for a folder
// in the path that is missing or is not a folder, a name whose last part is
// longer than its folder allows, a path too long, a target that is a folder,
// and a target, or the folder of a new one, that cannot be written.
int output_open_failure(const char* path);

// Where that open would write when `path` is a link that leads nowhere (yet):
// the file the last link names, which the open creates. False when `path`
// is no such link; `out` then holds nothing.
bool dangling_link_destination(const char* path, char* out, size_t size);
