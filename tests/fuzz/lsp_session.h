#pragma once
#include <string>
#include <vector>

// Runs the whole language server, its reader thread and its queue included,
// over framed input held in memory: the input and the output are anonymous
// in-memory files. Returns the bodies the server wrote, in order.
std::vector<std::string> serve_frames(const std::string& input, int& status);

// One message, framed.
std::string framed(const std::string& body);
