#include "platform/file_steps.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int steps_taken = 0;
int failing_step = 0;
int failing_error = 0;

// True when this call is the one a test made fail; errno is then set.
bool step_fails() {
    ++steps_taken;
    if (steps_taken != failing_step) return false;
    errno = failing_error;
    return true;
}

} // namespace

int link_file(int from_dir, const char* from, const char* to, int flags) {
    if (step_fails()) return -1;
    return linkat(from_dir, from, AT_FDCWD, to, flags);
}

int rename_file(const char* from, const char* to) {
    if (step_fails()) return -1;
    return std::rename(from, to);
}

void fail_file_step(int k, int error) {
    steps_taken = 0;
    failing_step = k;
    failing_error = error;
}

int file_steps_taken() {
    return steps_taken;
}
