#pragma once
#include <string>
#include <vector>

// Runs the built velkls as an editor does, in a fresh temporary folder, with
// `input` on its standard input; collects both output streams and the status.
struct ServerRun {
    std::string out;
    std::string err;
    int status = -1;           // exit status, or -1 when it did not exit normally
    bool folder_empty = false; // nothing was created in its working folder
};

ServerRun run_velkls(const std::string& program, const std::string& input,
                     const std::vector<std::string>& args = {});
