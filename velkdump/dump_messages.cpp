/*
 * Writes the entries of a message file, as a whole section or as bare lines. dump_message_entries
 * gets the numbers, checks the length of every text and only then builds the lines, so a failure
 * adds nothing to its output. dump_message_section puts the begin, output and end statements
 * around them.
 */
#include <vector>

#include "resource/error_text.h"
#include "resource/message_file.h"
#include "script/script_text.h"
#include "velkdump/dump_sections.h"
#include "velkdump/dump_texts.h"
#include "velkdump/entry_numbers.h"

namespace {

inline constexpr size_t kQuotedTextMax = 511; // the reader keeps no more of a quoted text

std::string_view record_text(const velkrc::ResourceFile& file, uint16_t number, size_t record) {
    const velkrc::Entry entry{number, static_cast<uint32_t>(record), false};
    return velkrc::message_text(file, entry).value_or(std::string_view());
}

bool check_message_lengths(const velkrc::ResourceFile& file, const std::vector<uint16_t>& numbers,
                           std::string& error) {
    for (size_t i = 0; i < numbers.size(); ++i) {
        const size_t length = record_text(file, numbers[i], i).size();
        // Exactly 511 bytes pass and 512 are refused, since a text cut by the reader would not
        // compile back to the same file. The raw bytes count here, before append_quoted adds any
        // escapes.
        if (length > kQuotedTextMax) {
            return velkrc::fail(error, kErrLongMessage, file.name.c_str(), unsigned{numbers[i]},
                                length, kQuotedTextMax);
        }
    }
    return true;
}

} // namespace

bool dump_message_entries(const velkrc::ResourceFile& file, std::string& lines,
                          std::string& error) {
    std::vector<uint16_t> numbers;
    // The order matters: the length check needs the numbers that record_numbers fills in, and ||
    // skips it when that call fails.
    if (!record_numbers(file, numbers, error) || !check_message_lengths(file, numbers, error)) {
        return false;
    }
    std::string entries;
    for (size_t i = 0; i < numbers.size(); ++i) {
        entries += ' ';
        append_number(entries, numbers[i]);
        entries += ' ';
        append_quoted(entries, record_text(file, numbers[i], i));
        entries += '\n';
    }
    lines += entries;
    return true;
}

bool dump_message_section(const velkrc::ResourceFile& file, const std::string& word,
                          std::string& script, std::string& error) {
    std::string section = "begin message\n  output " + word + "\n";
    // Records stand in data-area order: the first record is the first entry.
    section += unsure_number_comment(file, "  ");
    if (!dump_message_entries(file, section, error)) return false;
    section += "end message\n";
    script += section;
    return true;
}
