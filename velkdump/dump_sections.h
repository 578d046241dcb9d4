#pragma once
#include <string>
#include <string_view>

#include "resource/color_file.h"
#include "resource/resource_file.h"

// Each appends one whole section, `begin` through its closing `end` pair, that
// velkrc -c compiles into exactly the bytes of `file` under the name `word`.
// False, with the reason in `error` and `script` unchanged, when no script can.
bool dump_message_section(const velkrc::ResourceFile& file, const std::string& word,
                          std::string& script, std::string& error);
bool dump_menu_section(const velkrc::ResourceFile& file, const std::string& word,
                       std::string& script, std::string& error);
bool dump_color_section(const velkrc::ResourceFile& file, const std::string& word,
                        std::string& script, std::string& error);

// Appends the section of a loaded file whose output statement names
// `file_name` (a base name, lower-cased on the way), as one of the above does;
// false when the name cannot stand as the bare word after `output`.
bool dump_section(const velkrc::ResourceFile& file, std::string_view file_name, std::string& script,
                  std::string& error);

// The entry lines of a message file's section, as dump_message_section
// writes them between its output statement and its end.
bool dump_message_entries(const velkrc::ResourceFile& file, std::string& lines, std::string& error);

// One statement line of a color section, as dump_color_section writes it.
void append_color_statement(std::string& section, const velkrc::ColorView& color);
void append_velkcol_statement(std::string& section, const velkrc::VelkColorView& velkcol);
