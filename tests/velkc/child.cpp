/*
 * Makes scratch folders, reads and writes whole files, and runs the program at VELKC_PATH in a
 * child process. start_velkc forks; the child enters its folder, redirects its streams and becomes
 * velkc through exec_velkc. The parent hands the pid to wait_for, and that status to exit_code.
 */
#include "tests/velkc/child.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace velkc_test {

fs::path fresh_folder(const std::string& tag) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + tag + "-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so the buffer must be writable and afterwards holds
    // the folder's real name.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> case_files(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".test") files.push_back(it->path());
    // Directory iteration has no specified order; sorting keeps the list stable between runs.
    std::sort(files.begin(), files.end());
    return files;
}

void write_file(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

void exec_velkc(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(VELKC_PATH)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(VELKC_PATH, argv.data());
    // Reached only if execv fails; _exit skips the exit handlers and stdio buffers inherited from
    // the parent.
    _exit(127);
}

namespace {

// Opens `path` onto descriptor `target`; false where it cannot.
bool redirect(const char* path, int flags, int target, off_t skip = 0) {
    const int fd = open(path, flags, 0644);
    if (fd < 0 || (skip != 0 && lseek(fd, skip, SEEK_SET) != skip)) return false;
    return dup2(fd, target) == target;
}

} // namespace

pid_t start_velkc(const fs::path& dir, const std::vector<std::string>& args,
                  const Streams& streams) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    constexpr int kWrite = O_WRONLY | O_CREAT | O_TRUNC;
    // chdir comes first, so relative stream paths resolve inside `dir`.
    if (chdir(dir.c_str()) != 0 ||
        (streams.in != nullptr && !redirect(streams.in, O_RDONLY, 0, streams.in_skip)) ||
        (streams.out != nullptr && !redirect(streams.out, kWrite, 1)) ||
        (streams.err != nullptr && !redirect(streams.err, kWrite, 2)))
        _exit(126);
    exec_velkc(args);
}

int wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

int exit_code(int wait_status) {
    // WEXITSTATUS is meaningful only after a normal exit: _exit(126) gives 126, SIGKILL gives -1.
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

} // namespace velkc_test
