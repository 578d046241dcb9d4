// Running a program in a fresh temporary folder and taking stock afterwards.
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Reads errno at the moment of the call, so it has to run before any cleanup that could change
// errno; run_program calls it ahead of its close calls.
std::string errno_text(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool write_whole_file(const fs::path& path, const std::string& content, std::string& problem) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one test covers both.
    if (!out) {
        problem = "cannot write input file " + path.string();
        return false;
    }
    return true;
}

// Binary mode keeps every byte as it is; a file that cannot be opened reads as an empty string.
std::string read_whole_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool make_inputs(const fs::path& folder, const std::vector<Entry>& inputs, std::string& problem) {
    for (const Entry& entry : inputs) {
        // An absolute entry.path would replace `folder` in this join, so entry paths must be
        // relative.
        const fs::path path = folder / entry.path;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            problem = "cannot make folder for " + entry.path + ": " + ec.message();
            return false;
        }
        switch (entry.kind) {
        case EntryKind::File:
            if (!write_whole_file(path, entry.content, problem)) return false;
            break;
        case EntryKind::Dir: fs::create_directories(path, ec); break;
        case EntryKind::Symlink:
            // symlink reports through errno; copying it into `ec` lets the check after the switch
            // handle links and directories alike. The target need not exist.
            if (symlink(entry.content.c_str(), path.c_str()) != 0)
                ec.assign(errno, std::generic_category());
            break;
        }
        if (ec) {
            problem = "cannot make " + entry.path + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// An error ends the walk quietly and the entries found so far are returned. The iterator does not
// descend through links to directories.
std::vector<Entry> list_folder(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string relative = path.lexically_relative(folder).generic_string();
        // symlink_status does not follow links, so a link to a directory is recorded as a link
        // with its target.
        const fs::file_status status = fs::symlink_status(path);
        if (fs::is_symlink(status)) {
            entries.push_back({EntryKind::Symlink, relative, fs::read_symlink(path).string()});
        } else if (fs::is_directory(status)) {
            entries.push_back({EntryKind::Dir, relative, ""});
        } else {
            entries.push_back({EntryKind::File, relative, read_whole_file(path)});
        }
    }
    // The iterator's order is unspecified, so the list is sorted by the bytes of the path: `d`,
    // then `d.x`, then `d/x`, as '.' comes before '/'.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return entries;
}

int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
    return remove(path);
}

void remove_folder(const fs::path& folder) {
    // FTW_DEPTH visits a folder's contents before the folder, which remove needs because it
    // deletes only empty directories. FTW_PHYS removes links themselves and leaves their targets
    // alone.
    nftw(folder.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// In the child: stdin from `in_fd` (else /dev/null), the two pipes as stdout and stderr.
[[noreturn]] void exec_child(const std::string& folder, const std::string& program,
                             const std::vector<std::string>& args, int in_fd, int out_fd,
                             int err_fd) {
    if (in_fd < 0) in_fd = open("/dev/null", O_RDONLY);
    // The copies dup2 makes on 0, 1 and 2 lack close-on-exec, so they survive execv while the
    // original pipe ends close. _exit avoids flushing stdio buffers inherited from the parent.
    if (in_fd < 0 || dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0) _exit(126);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. Descriptor 2 is already the pipe, so this text arrives in the
    // outcome's captured output.
    const char message[] = "harness: exec failed\n";
    ssize_t ignored = write(2, message, sizeof message - 1);
    (void)ignored;
    _exit(127);
}

// Feeds `in_fd` (when it is not -1) and reads both pipes until the child has
// closed them or the time is up.
bool collect_output(int& in_fd, const std::string& in_text, int out_fd, int err_fd,
                    int timeout_seconds, Outcome& outcome) {
    // poll skips negative descriptors, so setting a slot's fd to -1 retires it, and a run without
    // stdin starts with the third slot retired.
    pollfd fds[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in_fd, POLLOUT, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    std::size_t written = 0;
    // `in_fd` refers to the caller's variable: the -1 tells run_program that this end is already
    // closed, so it is not closed twice.
    const auto close_input = [&] {
        close(in_fd);
        in_fd = fds[2].fd = -1;
    };
    if (in_fd >= 0 && in_text.empty()) close_input();
    // One deadline covers the whole run, not each wait: with 60 seconds and output arriving at 50,
    // the next poll waits at most 10.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    int open_count = 2;
    while (open_count > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Also keeps a negative timeout from poll, which would take it as waiting forever.
        if (left.count() <= 0) return false;
        const int ready = poll(fds, 3, static_cast<int>(left.count()));
        if (ready == 0) return false;
        if (ready < 0) {
            if (errno == EINTR) continue;
            return true;
        }
        if (fds[2].fd >= 0 && fds[2].revents != 0) {
            // A child that stops reading closes the pipe: the rest is not wanted.
            const ssize_t put =
                (fds[2].revents & POLLOUT) != 0
                    ? write(fds[2].fd, in_text.data() + written, in_text.size() - written)
                    : -1;
            // A write to a full pipe may take only part of the text; `written` marks where the
            // next round resumes.
            if (put > 0) written += static_cast<std::size_t>(put);
            if ((put < 0 && errno != EINTR && errno != EAGAIN) || written == in_text.size())
                close_input();
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            // A hang-up also sets revents, so bytes left in the pipe are still read, up to 4096 a
            // round, before read returns 0.
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // Only retires the slot; run_program still owns the descriptor and closes it.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    return true;
}

void run_program(const std::string& folder, const std::string& program, const Run& run,
                 Outcome& outcome) {
    int out_pipe[2];
    int err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        outcome.problem = errno_text("pipe");
        return;
    }
    if (pipe2(err_pipe, O_CLOEXEC) != 0) {
        outcome.problem = errno_text("pipe");
        close(out_pipe[0]);
        close(out_pipe[1]);
        return;
    }
    int in_pipe[2] = {-1, -1};
    if (run.has_stdin && pipe2(in_pipe, O_CLOEXEC) != 0) {
        outcome.problem = errno_text("pipe");
        // With `problem` set the fork is skipped, and the shared cleanup below closes the other
        // two pipes.
        in_pipe[0] = in_pipe[1] = -1;
    }
    // A child that ends before reading all of its input must not end the harness.
    signal(SIGPIPE, SIG_IGN);
    const pid_t pid = outcome.problem.empty() ? fork() : -1;
    if (pid == 0)
        exec_child(folder, program, run.args, in_pipe[0], out_pipe[1],
                   run.shared_streams ? out_pipe[1] : err_pipe[1]);
    // The parent must drop its copies of the write ends, or the reads would never see end of file
    // and each run would last until its deadline. With shared streams the stderr pipe then has no
    // writer and ends at once, leaving `err` empty.
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (in_pipe[0] >= 0) close(in_pipe[0]);
    if (pid < 0) {
        if (outcome.problem.empty()) outcome.problem = errno_text("fork");
        if (in_pipe[1] >= 0) close(in_pipe[1]);
        in_pipe[1] = -1;
    } else {
        // A blocking write of a long text could stall the harness while the child itself waits for
        // its output to be read.
        if (in_pipe[1] >= 0) fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
        if (!collect_output(in_pipe[1], run.stdin_text, out_pipe[0], err_pipe[0],
                            run.timeout_seconds, outcome)) {
            kill(pid, SIGKILL);
            outcome.problem = "killed after " + std::to_string(run.timeout_seconds) + " s";
        }
        int wait_status = 0;
        // Runs after a kill too, so the child is reaped; a wait interrupted by a signal is
        // repeated.
        while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(wait_status)) {
            outcome.status = WEXITSTATUS(wait_status);
        } else if (WIFSIGNALED(wait_status) && outcome.problem.empty()) {
            // The test for an empty `problem` keeps the timeout message from being replaced by
            // "ended by signal 9".
            outcome.problem = "ended by signal " + std::to_string(WTERMSIG(wait_status));
        }
    }
    if (in_pipe[1] >= 0) close(in_pipe[1]);
    close(out_pipe[0]);
    close(err_pipe[0]);
}

} // namespace

std::string program_path(const std::string& name, std::string& problem) {
    if (name == "velkrc") return VELKRC_PATH;
#ifdef VELKC_PATH
    if (name == "velkc") return VELKC_PATH;
#endif
#ifdef VELKDUMP_PATH
    if (name == "velkdump") return VELKDUMP_PATH;
#endif
#ifdef VELKFMT_PATH
    if (name == "velkfmt") return VELKFMT_PATH;
#endif
    // Other programs of the build (the examples) are named by their full path.
    if (!name.empty() && name[0] == '/') return name;
    problem = "program '" + name + "' is not part of this build";
    return "";
}

Outcome run_in_fresh_folder(const Run& run) {
    Outcome outcome;
    const std::string program = program_path(run.program, outcome.problem);
    if (program.empty()) return outcome;
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the six X's in place, so
    // `pattern` then holds the real folder name.
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velkrc-e2e-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        outcome.problem = errno_text("mkdtemp");
        return outcome;
    }
    const fs::path folder = pattern;
    if (make_inputs(folder, run.inputs, outcome.problem)) {
        run_program(folder.string(), program, run, outcome);
        // Has to come before remove_folder. When an input could not be made, nothing runs and
        // `entries` stays empty, but the folder is still removed.
        outcome.entries = list_folder(folder);
    }
    remove_folder(folder);
    return outcome;
}

Outcome compile_in_fresh_folder(const std::string& name, const std::string& script) {
    Run run;
    run.args = {"-c", name};
    run.inputs = {{EntryKind::File, name, script}};
    return run_in_fresh_folder(run);
}

// The pointer leads into `outcome.entries`, so it holds only while that outcome lives unchanged.
// Paths must match exactly: `d/` does not find `d`.
const Entry* find_entry(const Outcome& outcome, const std::string& path) {
    for (const Entry& entry : outcome.entries)
        if (entry.path == path) return &entry;
    return nullptr;
}

} // namespace e2e
