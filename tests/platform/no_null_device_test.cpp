// Every program, started with descriptors 0 and 1 closed and room for one
// descriptor alone (RLIMIT_NOFILE of 1), puts /dev/null on 0 but finds no
// descriptor for 1: it stops at once with exit status 1, the status of a run
// that failed, not 2, that of a wrong command line. (The dynamic loader takes
// descriptor 0 for a moment before that, so that linked programs start too.)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Program {
    const char* path;
    const char* arg; // one that makes the program print and exit 0 otherwise
};

int run_without_descriptors(const Program& program) {
    const pid_t pid = fork();
    if (pid == 0) {
        close(0);
        close(1);
        const rlimit one{1, 1};
        if (setrlimit(RLIMIT_NOFILE, &one) != 0) _exit(126);
        alarm(20); // kept across exec: a program that hangs ends as by a signal
        char* const argv[] = {const_cast<char*>(program.path), const_cast<char*>(program.arg),
                              nullptr};
        execv(program.path, argv);
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(NoNullDevice, ProgramsStopWithStatusOne) {
#ifdef VELK_SANITIZED
    // The sanitizer runtime, starting before main, spins when it finds no
    // descriptor; the Release build checks the programs.
    GTEST_SKIP() << "the sanitizer runtime cannot start without descriptors";
#endif
    std::vector<Program> programs = {
        {VELKRC_PATH, "-v"}, {VELKC_PATH, "--version"}, {VELKDUMP_PATH, "--version"}};
#ifdef VELKLS_PATH
    programs.push_back({VELKLS_PATH, "--version"});
#endif
    for (const Program& program : programs) {
        SCOPED_TRACE(program.path);
        EXPECT_EQ(run_without_descriptors(program), 1);
    }
}

} // namespace
