#pragma once
#include <set>
#include <string>

// The files a script can make the compiler create: every bare word that the
// project's own scanner reads right behind the keyword `output`.
struct OutputNames {
    std::set<std::string> names;
    bool leaves_folder; // a name holds '/', so it could reach outside the folder
};

OutputNames scan_output_names(const char* script_path);
