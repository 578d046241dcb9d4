#pragma once
#include <string>

#include "resource/resource_file.h"

// Each appends one whole section, `begin` through its closing `end` pair, that
// velkrc -c compiles into exactly the bytes of `file` under the name `word`.
// False, with the reason in `error` and `script` unchanged, when no script can.
bool dump_message_section(const ResourceFile& file, const std::string& word, std::string& script,
                          std::string& error);
bool dump_menu_section(const ResourceFile& file, const std::string& word, std::string& script,
                       std::string& error);
bool dump_color_section(const ResourceFile& file, const std::string& word, std::string& script,
                        std::string& error);

// Loads the file at `path` and appends its section as one of the above does.
bool dump_file_section(const char* path, std::string& script, std::string& error);
