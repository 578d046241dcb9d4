#include "compiler/outputs.h"
#include "platform/platform.h"
#include "script/console.h"
#include "velkc/velkc.h"

int main(int argc, char** argv) {
    // Without /dev/null a closed standard stream could only be filled by a
    // compiled file: give up before anything is opened.
    if (!ensure_standard_descriptors()) return 1;
    buffer_standard_streams();
    install_cleanup_handlers();
    return velkc_main(argc, argv);
}
