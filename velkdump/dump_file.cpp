#include <string_view>

#include "resource/error_text.h"
#include "resource/resource_file.h"
#include "velkdump/dump_sections.h"
#include "velkdump/dump_texts.h"
#include "velkdump/script_text.h"

bool dump_file_section(const char* path, std::string& script, std::string& error) {
    ResourceFile file;
    if (!load_resource_file(file, path, error)) return false;
    const std::string_view name = base_name(path);
    std::string word;
    if (!output_word(name, word)) {
        return fail(error, kErrNameNotWord, path, std::string(name).c_str());
    }
    switch (file.kind) {
    case ResourceKind::message: return dump_message_section(file, word, script, error);
    case ResourceKind::menu: return dump_menu_section(file, word, script, error);
    case ResourceKind::color: return dump_color_section(file, word, script, error);
    }
    return false;
}
