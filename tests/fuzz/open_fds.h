#pragma once
#include <vector>

// The file descriptors the process holds, in ascending order, not counting
// the one this listing uses itself.
std::vector<int> open_fds();
