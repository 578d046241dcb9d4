/*
 * Runs a program in a child process with files as its three standard streams, waits for it and
 * gathers the results. Files instead of pipes mean that neither side can block on a full buffer.
 * The streams lie beside the working folder, not in it, so that the folder shows only what the
 * program itself created.
 */
#include "tests/velkls/run_server.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A folder that cannot be opened counts as not empty.
bool folder_is_empty(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return false;
    int entries = 0;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") ++entries;
    }
    closedir(dir);
    return entries == 0;
}

} // namespace

ServerRun run_velkls(const std::string& program_path, const std::string& input,
                     const std::vector<std::string>& args) {
    ServerRun run;
    // The path is made absolute before the child changes folder, where a relative one would no
    // longer lead to the program.
    char* absolute = realpath(program_path.c_str(), nullptr);
    const std::string program = absolute != nullptr ? absolute : program_path;
    std::free(absolute);
    char base[] = "/tmp/velkls-test-XXXXXX";
    if (mkdtemp(base) == nullptr) return run;
    const std::string root = base;
    const std::string work = root + "/work";
    mkdir(work.c_str(), 0700);
    const std::string in_path = root + "/in", out_path = root + "/out", err_path = root + "/err";
    {
        // The block closes the file, so all input is on disk before the child opens it.
        std::ofstream f(in_path, std::ios::binary);
        f << input;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(work.c_str()) != 0) _exit(126);
        const int in = open(in_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The alarm outlasts execv. A server it kills did not exit normally, so the status stays
        // -1.
        alarm(120); // nothing may hang: a server that does is killed and fails
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    run.out = slurp(out_path);
    run.err = slurp(err_path);
    // Looked at before the folder is removed below.
    run.folder_empty = folder_is_empty(work);
    unlink(in_path.c_str());
    unlink(out_path.c_str());
    unlink(err_path.c_str());
    // Whatever the server left behind is removed with its folder.
    std::string remove = "rm -rf '" + root + "'";
    if (std::system(remove.c_str()) != 0) return run;
    return run;
}
