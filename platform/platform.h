#pragma once

// The few services of the operating system that every program of the project
// shares, in a layer of its own below the script reader and the file writer.

// An anonymous temporary file in $TMPDIR (else /tmp), opened for reading and
// writing: it has no name in any folder and is gone once its descriptor is
// closed. Returns the descriptor, or -1 when no such file can be made.
int open_temp_file();
