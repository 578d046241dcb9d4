#pragma once
#include <cstdint>

// The counting passes read a script twice, so its descriptor must seek. One
// that cannot (a pipe, a FIFO, a terminal) is read to its end at once into an
// anonymous temporary file, which then stands in for it.
//
// Takes over `fd` and returns a seekable descriptor at the script's first
// byte: `fd` itself, or the copy after `fd` is closed. Returns -1, with `fd`
// closed, when the copy cannot be made or the input cannot be read. `buffer`
// is scratch space of `size` bytes for the copy.
int seekable_input(int fd, uint8_t* buffer, int32_t size);
