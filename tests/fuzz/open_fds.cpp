/*
 * Turns the numeric entry names of /proc/self/fd into a sorted list, so that lists taken before
 * and after a run can be compared directly.
 */
#include "tests/fuzz/open_fds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>

std::vector<int> open_fds() {
    std::vector<int> fds;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) {
        std::perror("fuzz: /proc/self/fd");
        std::abort();
    }
    // The open directory stream holds a descriptor that is listed too.
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const int fd = std::atoi(entry->d_name);
        if (fd != own) fds.push_back(fd);
    }
    closedir(dir);
    std::sort(fds.begin(), fds.end());
    return fds;
}
