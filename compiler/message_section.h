#pragma once
#include <cstddef>
#include <cstdint>

#include "compiler/compile_script.h"
#include "compiler/indexed_file.h"
#include "format/message_layout.h"
#include "script/source_file.h"
#include "script/symbol.h"

// One message in the data area: the length L (text length + 1), then the
// text and its zero byte.
struct MessageRecord {
    uint16_t length;
    const char* text; // ends at its first zero byte
};

// A word or the digits of a number can stand where the text belongs: 512
// characters and the zero byte, behind the 2-byte length.
inline constexpr size_t kMessageRecordMax = velkrc::format::kMessageLengthSize + kSymbolTextMax + 1;

MessageRecord make_message_record(const char* text);
// Writes the record's bytes to `out`; returns how many (L + 2).
size_t encode_message_record(const MessageRecord& record, unsigned char* out);

// Reads one entry: its number, or -1 when it is malformed, begins no entry,
// is the closing `end` `message`, or at the end of input.
int16_t scan_message_entry(SourceFile& src);
int16_t count_messages(SourceFile& src, IndexedFile& file);
void report_highest_messages(SourceFile& src);
void report_highest_messages(SourceFile& src, SectionRun& run);
