#include "platform/platform.h"
#include "script/console.h"
#include "velkfmt/velkfmt.h"

int main(int argc, char** argv) {
    // Without /dev/null a closed standard stream could be taken by a file opened later.
    if (!ensure_standard_descriptors()) return 1;
    buffer_standard_streams();
    return velkfmt_main(argc, argv);
}
