#pragma once
#include <string>
#include <string_view>

#include "resource/resource_file.h"

// velkdump --html: one page that shows the files it is given, whole in itself:
// no script, no link to anything outside it. Color records stand as swatches
// beside their statements, main menus as boxes of their items, line inputs
// as their prompts and fields, messages as the script prints them.

// Appends the part of the page for one file, headed by `shown_name`; false,
// with the reason in `error` and `body` unchanged, when no script yields it.
bool html_file(const velkrc::ResourceFile& file, std::string_view shown_name, std::string& body,
               std::string& error);

// The page around the parts that html_file made, titled `title`.
std::string html_page(std::string_view title, const std::string& body);
