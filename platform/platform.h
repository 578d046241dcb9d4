#pragma once
#include <cstddef>

// The few services of the operating system that every program of the project
// shares, in a layer of its own below the script reader and the file writer.

// An anonymous temporary file in $TMPDIR (else /tmp), opened for reading and
// writing: it has no name in any folder and is gone once its descriptor is
// closed. Returns the descriptor, or -1 when no such file can be made.
int open_temp_file();

// Writes `size` bytes into the fresh file `fd` (one of open_temp_file, or a
// memory file) and rewinds it, for a reader that seeks in its input. Returns
// `fd`, or -1, having closed it, when it could not; -1 for an `fd` of -1.
int fill_temp_file(int fd, const char* bytes, size_t size);

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later takes the place of a standard stream and
// receives its reports. Every program calls it first, before it opens
// anything; false when /dev/null itself cannot be opened. Descriptor 1 is
// opened for reading only: a result written to a standard output that was
// closed fails with EBADF, as on the closed descriptor, and is reported.
bool ensure_standard_descriptors();
