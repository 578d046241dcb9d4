#include <cstdio>

#include "platform/platform.h"
#include "velkdump/run_velkdump.h"

int main(int argc, char** argv) {
    // Without /dev/null a closed standard stream could not be kept apart from
    // the files opened for reading: give up before anything is opened.
    if (!ensure_standard_descriptors()) return 1;
    return run_velkdump(argc, argv, stdin, stdout, stderr);
}
