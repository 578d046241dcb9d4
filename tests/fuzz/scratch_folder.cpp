/*
 * Keeps one temporary folder per process and moves the working folder in and out of it. The first
 * enter_scratch_folder creates it and registers its removal at exit; later calls only change into
 * it. Files are read, written and unlinked by bare name, so those calls belong between entering
 * and leaving.
 */
#include "tests/fuzz/scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string folder;
std::string home; // the working folder the process started in

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::abort();
}

const char* temporary_root() {
    if (access("/dev/shm", W_OK) == 0) return "/dev/shm"; // no disk writes per run
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

void remove_folder() {
    // The folder must be current while it is emptied; the process then steps out to the root
    // before removing it.
    if (folder.empty() || chdir(folder.c_str()) != 0) return;
    empty_scratch_folder();
    if (chdir("/") == 0) rmdir(folder.c_str());
}

} // namespace

void enter_scratch_folder() {
    if (folder.empty()) {
        std::string pattern = std::string(temporary_root()) + "/velkrc-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) fail("fuzz: mkdtemp");
        folder = pattern;
        char* cwd = getcwd(nullptr, 0);
        if (cwd == nullptr) fail("fuzz: getcwd");
        // The starting folder has to be noted before the first chdir below, or
        // leave_scratch_folder could not return to it.
        home = cwd;
        std::free(cwd);
        std::atexit(remove_folder);
        // The compiler's temporary data files go here too, so one it forgets shows up.
        setenv("TMPDIR", folder.c_str(), 1);
    }
    if (chdir(folder.c_str()) != 0) fail("fuzz: chdir");
}

void leave_scratch_folder() {
    // Before the first enter, home is empty and this does nothing.
    if (!home.empty() && chdir(home.c_str()) != 0) fail("fuzz: chdir back");
}

std::vector<std::string> scratch_entries() {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) fail("fuzz: opendir");
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

std::vector<uint8_t> read_scratch_file(const std::string& name) {
    std::vector<uint8_t> bytes;
    const int fd = open(name.c_str(), O_RDONLY);
    if (fd < 0) fail("fuzz: open output");
    uint8_t block[4096];
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got < 0) fail("fuzz: read output");
        if (got == 0) break;
        bytes.insert(bytes.end(), block, block + got);
    }
    close(fd);
    return bytes;
}

void write_scratch_file(const std::string& name, const uint8_t* data, size_t size) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) fail("fuzz: create script");
    for (size_t done = 0; done < size;) {
        // A write may take only part of the data, so the loop goes on from what is done; an empty
        // input skips it and leaves an empty file.
        const ssize_t put = write(fd, data + done, size - done);
        if (put <= 0) fail("fuzz: write script");
        done += static_cast<size_t>(put);
    }
    close(fd);
}

void empty_scratch_folder() {
    // The names are collected in full before the first unlink, so the folder does not change while
    // it is being read.
    for (const std::string& name : scratch_entries()) {
        // Outputs are plain files; anything else would be a finding of its own.
        if (unlink(name.c_str()) != 0) fail("fuzz: unlink");
    }
}
