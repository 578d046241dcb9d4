#include <cstdio>

#include "velkdump/run_velkdump.h"

int main(int argc, char** argv) {
    return run_velkdump(argc, argv, stdout, stderr);
}
