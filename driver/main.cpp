/*
 * Program entry point; the exit status is whatever velkrc_main returns.
 */
#include "driver/driver.h"

int main(int argc, char** argv) {
    return velkrc_main(argc, argv);
}
