#include "velkc/outputs.h"
#include "velkc/velkc.h"

int main(int argc, char** argv) {
    install_cleanup_handlers();
    return velkc_main(argc, argv);
}
