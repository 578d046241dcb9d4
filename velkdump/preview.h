#pragma once
#include <string>
#include <string_view>

#include "resource/resource_file.h"
#include "velkdump/swatch.h"

// velkdump --preview: a file as a reader wants to see it. A line names the
// file and its kind; then a color file gives each statement with a swatch of
// its colour, a menu file draws each main menu as a box and each line input
// as its prompt and field, and a message file lists its entries as the
// script prints them.

// Appends the preview of one file, headed by `shown_name`; false, with the
// reason in `error` and `out` unchanged, when no script yields the file.
bool preview_file(const velkrc::ResourceFile& file, std::string_view shown_name, ColorDepth depth,
                  std::string& out, std::string& error);
