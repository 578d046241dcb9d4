// Each case runs in a child process, whose standard descriptors it may close
// freely; the child's exit status names the first check that failed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/platform.h"

namespace {

bool is_dev_null(int fd) {
    struct stat null_info {};
    struct stat info {};
    return stat("/dev/null", &null_info) == 0 && fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) &&
           info.st_rdev == null_info.st_rdev;
}

bool is_open(int fd) {
    return fcntl(fd, F_GETFD) >= 0;
}

// Closes the descriptors in `closed` (bit k for descriptor k), keeps a file
// on the others, calls the function and checks every descriptor; returns the
// child's exit status: 0 when all is well.
int child_checks(unsigned closed, const char* kept_path) {
    const int file = open(kept_path, O_RDWR);
    if (file < 0) return 10;
    for (int fd = 0; fd <= 2; ++fd)
        if (fd != file && dup2(file, fd) < 0) return 10;
    if (file > 2) close(file);
    for (int fd = 0; fd <= 2; ++fd)
        if ((closed >> fd & 1u) != 0) close(fd);
    if (!ensure_standard_descriptors()) return 11;
    for (int fd = 0; fd <= 2; ++fd) {
        if (!is_open(fd)) return 20 + fd;
        const bool wanted_null = (closed >> fd & 1u) != 0;
        if (is_dev_null(fd) != wanted_null) return 30 + fd;
    }
    // A closed standard output stays one that takes no writes; a closed
    // standard error takes them quietly.
    if ((closed & 2u) != 0 && (write(1, "x", 1) != -1 || errno != EBADF)) return 50;
    if ((closed & 4u) != 0 && write(2, "x", 1) != 1) return 52;
    // What the program opens next lies above the standard descriptors.
    const int next = open(kept_path, O_RDONLY);
    if (next <= 2) return 40;
    return 0;
}

TEST(StandardDescriptors, ClosedOnesAreOpenedOnDevNullAndOthersKept) {
    char kept[] = "/tmp/velk-descriptors-XXXXXX";
    const int made = mkstemp(kept);
    ASSERT_GE(made, 0);
    close(made);
    // Every combination of the three, from none closed to all three.
    for (unsigned closed = 0; closed < 8; ++closed) {
        SCOPED_TRACE("closed mask " + std::to_string(closed));
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) _exit(child_checks(closed, kept));
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    unlink(kept);
}

} // namespace
