#include "compiler/message_section.h"

#include <cstdio>
#include <cstring>

#include "compiler/compile_script.h"
#include "compiler/recovery.h"
#include "script/near_keyword.h"
#include "script/report.h"

namespace {

// `output` and the bare word naming the file; both are read whatever the first gave.
ErrorCount read_message_head(SourceFile& src, Symbol& sym) {
    ErrorCount errors = expect_symbol(src, sym, SymbolType::OUTPUT);
    return add_errors(errors, expect_symbol(src, sym, SymbolType::UKSTRING));
}

void write_message_record(IndexedFile& file, const char* text) {
    unsigned char bytes[kMessageRecordMax];
    const size_t count = encode_message_record(make_message_record(text), bytes);
    write_data(file, bytes, count);
}

// Where the writing pass stands: `full` once the data area has no room for
// another record; both files are closed then and the section is only read.
// A recovering compile reads the section first `dry`: without writing, only
// to find its highest number, which it leaves in `highest`.
struct MessagePass {
    IndexedFile* file;
    ErrorCount errors;
    bool full;
    SectionRun* run;
    bool dry = false;
    int16_t highest = 0;
    int32_t errors_before = 0; // errors reported before the pass, to see whether it made any
    // Where velkrc's counting pass stops before the section's end, when entries
    // behind it would lie outside velkrc's index: the fault there is an error
    // (velkrc's script fails there too). Else -1: it is read on as velkrc reads it.
    int64_t flip_at = -1;
};

// Tells the listener of the entry whose text is in `sym`. Out of line: most
// runs have no listener, and tell_message checks for one before the call.
[[gnu::noinline]] void tell_listener(const MessagePass& pass, const SourceFile& src,
                                     const Symbol& sym, int16_t number,
                                     const SymbolSpan& number_span, bool text_is_string,
                                     bool stored, uint16_t offset) {
    const CompileListener* listener = pass.run->options->listener;
    MessageEvent event{};
    event.number = number;
    event.number_place = span_place(src, number_span);
    event.text = sym.text;
    event.text_place = symbol_place(src);
    event.text_is_string = text_is_string;
    event.stored = stored;
    event.record_offset = stored ? offset : 0;
    event.record_bytes = stored ? make_message_record(sym.text).length + 2u : 0;
    listener->message(listener->state, event);
}

void tell_message(const MessagePass& pass, const SourceFile& src, const Symbol& sym, int16_t number,
                  const SymbolSpan& number_span, bool text_is_string, bool stored,
                  uint16_t offset) {
    const CompileListener* listener = pass.run->options->listener;
    if (listener == nullptr || listener->message == nullptr || pass.dry) return;
    tell_listener(pass, src, sym, number, number_span, text_is_string, stored, offset);
}

// The rest of an entry whose number is in `sym`; false once a duplicate has
// closed the files. The classic and the recovering pass each have a copy, so
// that the classic one pays nothing for the other's checks.
template <bool kRecover>
bool write_message_entry(MessagePass& pass, SourceFile& src, Symbol& sym) {
    IndexedFile& file = *pass.file;
    const int16_t number = sym.value;
    const SymbolSpan number_span = src.symbol;
    if (kRecover && pass.dry) {
        // Numbers outside the index are refused in the writing pass.
        (void)skim_expect_string(src, sym, ReportId::EXPECTED_TEXT);
        if (number <= velkrc::format::kHighestEntryNumber && number > pass.highest)
            pass.highest = number;
        return true;
    }
    if constexpr (kRecover) warn_if_cut(src, sym, StoredWidth::WORD);
    // A wrong symbol is reported but not counted: its text becomes the message.
    bool is_string;
    if (!kRecover || pass.flip_at < 0) [[likely]] {
        is_string = expect_symbol_as(src, sym, SymbolType::STRING, ReportId::EXPECTED_TEXT) == 0;
    } else {
        is_string = scan_symbol(src, sym) == 0 && sym.type == SymbolType::STRING;
        if (!is_string && sym.type == SymbolType::NULL_) {
            (void)report_end_of_input(src);
        } else if (!is_string) {
            const bool flip = src.symbol.begin.offset == pass.flip_at;
            const ErrorCount fault =
                report_mismatch(src, sym, SymbolType::STRING,
                                flip ? ReportId::EXPECTED_SYMBOL : ReportId::EXPECTED_TEXT);
            if (flip) pass.errors = add_errors(pass.errors, fault);
        }
    }
    if (pass.full) {
        tell_message(pass, src, sym, number, number_span, is_string, false, 0);
        return true;
    }
    if (const ErrorCount full = check_record_start(file, src); full != 0) {
        pass.errors = add_errors(pass.errors, full);
        pass.full = true;
        tell_message(pass, src, sym, number, number_span, is_string, false, 0);
        return true;
    }
    const uint16_t offset = file.next_offset;
    switch (claim_slot(file, number, offset, ReportId::MESSAGE_DUPLICATED, src, number_span)) {
    case SlotClaim::DUPLICATE:
        pass.errors = add_errors(pass.errors, 1 + file.write_errors);
        return false;
    case SlotClaim::LOST:
        tell_message(pass, src, sym, number, number_span, is_string, false, 0);
        return true;
    case SlotClaim::REPEATED:
    case SlotClaim::OUT_OF_RANGE:
        pass.errors = add_errors(pass.errors, 1);
        tell_message(pass, src, sym, number, number_span, is_string, false, 0);
        return true;
    case SlotClaim::CLAIMED: break;
    }
    write_message_record(file, sym.text);
    tell_message(pass, src, sym, number, number_span, is_string, true, offset);
    return true;
}

// A symbol that begins no entry is skipped without a word, as velkrc skips it.
// A recovering compile takes a misspelled `end` for what it stands for, and
// reports the symbol where velkrc's count stops short of later entries.
void stray_symbol(MessagePass& pass, const SourceFile& src, Symbol& sym) {
    static constexpr SymbolType kEnd[] = {SymbolType::END};
    if (correct_keyword(src, sym, kEnd, 1)) return;
    if (!pass.dry && src.symbol.begin.offset == pass.flip_at) {
        report(src, ReportId::STRAY_ENTRY, symbol_place(src), sym);
        pass.errors = add_errors(pass.errors, 1);
    }
}

// The writing pass, from the first entry to the closing `end` `message`.
template <bool kRecover>
ErrorCount write_messages(IndexedFile& file, SourceFile& src, SectionRun& run, MessagePass& pass) {
    Symbol sym;
    for (;;) {
        if (get_symbol(src, sym) != 0) {
            if (!pass.full && !(kRecover && pass.dry))
                pass.errors = add_errors(pass.errors, close_indexed_file(file));
            return add_errors(pass.errors, 1);
        }
        if (kRecover && sym.type != SymbolType::NUM && sym.type != SymbolType::END) [[unlikely]]
            stray_symbol(pass, src, sym);
        if (sym.type == SymbolType::NUM) {
            if (!write_message_entry<kRecover>(pass, src, sym)) return pass.errors;
        } else if (sym.type == SymbolType::END) {
            const ErrorCount closing = expect_symbol(src, sym, SymbolType::MESSAGE);
            if (kRecover && pass.dry) return pass.errors;
            run.event.closed = closing == 0;
            if (kRecover && closing != 0) leave_closing_symbol(run, sym);
            pass.errors = add_errors(pass.errors, closing);
            // A full data area has closed the file already, with its header and index.
            if (pass.full) return pass.errors;
            // Recovering, a section with a fault keeps no file: it is not complete.
            if (kRecover && src.gate.errors_shown != pass.errors_before) file.abandon = true;
            return add_errors(pass.errors, finish_indexed_file(file));
        }
    }
}

// A recovering compile: every fault is reported by the writing pass.
ErrorCount compile_messages_recovering(SourceFile& src, SectionRun& run) {
    const int32_t errors_before = src.gate.errors_shown;
    IndexedFile file;
    ReportPlace name{};
    if (!open_recovering_section(src, run, file, name)) return 1;
    // velkrc's count first, muted: the writing pass makes every report. When it
    // stops short of the closing pair, a dry reading counts what the writing
    // pass will read.
    const SourceMark mark = mark_source(src);
    set_muted(src, true);
    src.section_closed = false;
    int16_t highest = count_messages(src, file);
    int64_t flip_at = -1;
    if (!src.section_closed) {
        const int16_t counted = highest < 0 ? 0 : highest;
        const int64_t stop = file.count_stop.begin.offset;
        rewind_source(src, mark);
        MessagePass dry{&file, 0, false, &run, true, 0};
        write_messages<true>(file, src, run, dry);
        highest = dry.highest;
        if (highest > counted) flip_at = stop;
    }
    set_muted(src, false);
    rewind_source(src, mark);
    const ErrorCount errors =
        write_recovering_index(src, file, velkrc::format::FileKind::message, name, highest);
    MessagePass pass{&file, 0, false, &run};
    pass.errors_before = errors_before;
    pass.flip_at = flip_at;
    return add_errors(errors, write_messages<true>(file, src, run, pass));
}

} // namespace

MessageRecord make_message_record(const char* text) {
    // A text is at most 512 characters, so its length fits 16 bits.
    return MessageRecord{static_cast<uint16_t>(std::strlen(text) + 1), text};
}

size_t encode_message_record(const MessageRecord& record, unsigned char* out) {
    velkrc::format::put_u16le(out, record.length);
    unsigned char* text = out + velkrc::format::kMessageLengthSize;
    std::memcpy(text, record.text, record.length - 1u);
    text[record.length - 1u] = 0;
    return velkrc::format::message_record_size(record.length);
}

// Only the numbers count here: the texts are skimmed, not stored.
int16_t scan_message_entry(SourceFile& src) {
    Symbol sym;
    if (skim_get_symbol(src, sym) != 0) return -1;
    if (sym.type == SymbolType::NUM) {
        const int16_t number = sym.value;
        if (skim_expect_string(src, sym, ReportId::EXPECTED_TEXT) != 0) return -1;
        return number;
    }
    // A wrong word behind `end` is reported and changes nothing.
    if (sym.type == SymbolType::END)
        src.section_closed = expect_symbol(src, sym, SymbolType::MESSAGE) == 0;
    return -1;
}

int16_t count_messages(SourceFile& src, IndexedFile& file) {
    return count_entries(src, file, scan_message_entry, 0);
}

void report_highest_messages(SourceFile& src) {
    CompileOptions options{true, nullptr};
    SectionRun run{&options, SectionEvent{}, {}};
    report_highest_messages(src, run);
}

void report_highest_messages(SourceFile& src, SectionRun& run) {
    Symbol sym;
    if (read_message_head(src, sym) != 0) {
        report(src, ReportId::MESSAGE_ABORTED, symbol_place(src));
        return;
    }
    note_section_output(src, run, sym.text);
    int16_t highest = 0;
    for (int16_t number = scan_message_entry(src); number >= 0; number = scan_message_entry(src))
        if (number > highest) highest = number;
    report(src, ReportId::HIGHEST_MESSAGE, symbol_place(src), highest);
}

ErrorCount compile_message_section(SourceFile& src, SectionRun& run) {
    if (run.options->largest_mode) {
        report_highest_messages(src, run);
        return 0;
    }
    if (run.options->recover) return compile_messages_recovering(src, run);
    Symbol sym;
    const ErrorCount head_errors = read_message_head(src, sym);
    if (head_errors != 0) {
        report(src, ReportId::MESSAGE_ABORTED, symbol_place(src));
        return head_errors;
    }
    note_section_output(src, run, sym.text);
    IndexedFile file;
    if (open_indexed_file(src, sym.text, file) != 0) return 1;
    const int16_t highest = count_messages(src, file);
    if (highest < 1) {
        report(src, ReportId::INDEX_ERROR, symbol_place(src));
        return add_errors(close_indexed_file(file), 1);
    }
    write_index_header(file, velkrc::format::FileKind::message, highest);
    MessagePass pass{&file, 0, false, &run};
    return write_messages<false>(file, src, run, pass);
}
