#pragma once
#include <string>

#include "resource/resource_file.h"

namespace velkrc {

// The layout checks behind load_resource, one per layout. Each takes a file
// whose bytes, name and kind are set, fills in what it learns, and returns
// false with the error text on the first fault.
bool validate_index(ResourceFile& file, std::string& error);
bool validate_slots_in_data(const ResourceFile& file, std::string& error);
bool validate_message_records(ResourceFile& file, std::string& error);
bool validate_menu_records(ResourceFile& file, std::string& error);
bool validate_color_file(ResourceFile& file, std::string& error);

// Gives the first record its number once the records are known.
void resolve_first_number(ResourceFile& file);

} // namespace velkrc
