/*
 * Chooses the section writer for a loaded file by its kind, once output_word has made the word for
 * the output statement from the file name.
 */
#include <string_view>

#include "resource/error_text.h"
#include "script/script_text.h"
#include "velkdump/dump_sections.h"
#include "velkdump/dump_texts.h"

bool dump_section(const velkrc::ResourceFile& file, std::string_view file_name, std::string& script,
                  std::string& error) {
    std::string word;
    if (!output_word(file_name, word)) {
        // A string_view need not end in a null byte, so %s gets a copy, which lives until fail
        // returns.
        return velkrc::fail(error, kErrNameNotWord, file.name.c_str(),
                            std::string(file_name).c_str());
    }
    switch (file.kind) {
    case velkrc::FileKind::message: return dump_message_section(file, word, script, error);
    case velkrc::FileKind::menu: return dump_menu_section(file, word, script, error);
    case velkrc::FileKind::color: return dump_color_section(file, word, script, error);
    }
    return false;
}
