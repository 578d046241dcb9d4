#include "compiler/menu_section.h"

#include <cstring>

#include "compiler/compile_script.h"
#include "compiler/indexed_file.h"
#include "compiler/menu_record.h"
#include "compiler/recovery.h"
#include "script/near_keyword.h"
#include "script/report.h"
#include "script/symbol.h"

namespace {

// The writing pass is a state machine; each step returns the next one.
enum class MenuStep : int16_t { DISPATCH, HEAD_CHECK, ITEMS, PATCH, DONE };

// The symbols where a recovering pass reads on after a fault in an entry.
constexpr SymbolType kEntryStarts[] = {SymbolType::MAINMENU, SymbolType::LINEIN,
                                       SymbolType::MENUITEM, SymbolType::END};

// What the writing pass holds. One symbol and one error count serve the whole
// section, so an error in one entry still counts when a later entry is read.
// An error that the pass mends in place (a text cut to its first 254
// characters, items past the 255th, a number without a slot, a full data
// area) goes to `mended` instead: it counts in the section's total, but
// stops nothing.
struct MenuPass {
    SourceFile* src;
    IndexedFile* file;
    Symbol sym;
    ErrorCount errors;
    ErrorCount mended;
    bool keep;             // the entry at hand has a slot, so its bytes are kept
    bool full;             // the data area is full and both files are closed: read on only
    uint32_t record_start; // where the entry's record begins in the data file
    uint32_t count_at;     // the main menu's item-count byte in the data file
    int16_t number;        // the main menu's number, for reports
    uint16_t items;        // items stored, at most kMenuItemsMax
    bool too_many_items;   // the main menu at hand has been reported for it
    SectionRun* run;
    uint16_t told_items; // items of the main menu at hand told to the listener
    // For the listener only: what it is told of the entry at hand.
    MainMenuEvent menu;
    MenuItemEvent item;
    LineInEvent line_in;
    char texts[3][kSymbolTextMax + 1];
    // Recovering (CompileOptions::recover): a fault in an entry is reported
    // once and the pass reads on at the next entry; `resyncing` while it
    // passes over the rest of the broken one. A `dry` pass writes nothing and
    // tells no one: it only finds the highest number, for the index.
    bool recover;
    bool resyncing;
    bool dry;
    int16_t highest;
    int64_t flip_at;       // as in the message section: where velkrc's count stops short, else -1
    int32_t errors_before; // errors reported before the section, to see whether it made any
};

const CompileListener* listener_of(const MenuPass& pass) {
    return pass.dry ? nullptr : pass.run->options->listener;
}

// Keeps the symbol at hand's text for the listener, in texts[slot].
const char* keep_text(MenuPass& pass, int slot) {
    char* kept = pass.texts[slot];
    std::memcpy(kept, pass.sym.text, std::strlen(pass.sym.text) + 1);
    return kept;
}

void add_result(MenuPass& pass, ErrorCount result) {
    pass.errors = add_errors(pass.errors, result);
}

void add_mended(MenuPass& pass, ErrorCount count = 1) {
    pass.mended = add_errors(pass.mended, count);
}

MenuStep abandon(MenuPass& pass);
MenuStep finish_pass(MenuPass& pass);

// Reads any symbol and adds the read; returns the read's own result.
ErrorCount read_any(MenuPass& pass) {
    const ErrorCount result = get_symbol(*pass.src, pass.sym);
    add_result(pass, result);
    return result;
}

// A dry pass reads no text.
[[gnu::noinline]] void skim_string(MenuPass& pass) {
    add_result(pass, skim_expect_string(*pass.src, pass.sym, ReportId::EXPECTED_SYMBOL));
}

// Inline where it is called, as every read of the writing pass is.
[[gnu::always_inline]] inline void read_expected(MenuPass& pass, SymbolType type) {
    if (pass.dry && type == SymbolType::STRING) [[unlikely]] {
        skim_string(pass);
        return;
    }
    add_result(pass, expect_symbol(*pass.src, pass.sym, type));
}

// read_expected inside an entry: false when a recovering pass must give the
// entry up, after the one report of its fault.
[[gnu::always_inline]] inline bool read_in_entry(MenuPass& pass, SymbolType type) {
    const ErrorCount before = pass.errors;
    read_expected(pass, type);
    return !pass.recover || pass.errors == before;
}

bool is_entry_start(SymbolType type) {
    for (const SymbolType start : kEntryStarts)
        if (type == start) return true;
    return false;
}

// After a fault in an entry: passes over symbols up to the next that can
// begin an entry or end a main menu, the symbol at hand included.
MenuStep resync(MenuPass& pass) {
    pass.keep = false;
    pass.resyncing = true;
    while (!is_entry_start(pass.sym.type)) {
        if (read_any(pass) != 0) return abandon(pass);
    }
    return pass.sym.type == SymbolType::MENUITEM ? MenuStep::ITEMS : MenuStep::DISPATCH;
}

// A report about the symbol at hand whose one argument is the line.
void report_line(const MenuPass& pass, ReportId id) {
    report(*pass.src, id, symbol_place(*pass.src), pass.src->line);
}

// A way out that keeps no data area: the header and index stay as written.
MenuStep abandon(MenuPass& pass) {
    if (!pass.dry) add_result(pass, close_indexed_file(*pass.file));
    return MenuStep::DONE;
}

MenuStep confused(MenuPass& pass) {
    report(*pass.src, ReportId::CONFUSED, symbol_place(*pass.src));
    return abandon(pass);
}

// The symbol at hand's text as a record field; a text too long for its
// length byte is reported and cut so that the record stays well-formed.
[[gnu::always_inline]] inline void take_text(MenuPass& pass, CountedText& out) {
    if (make_counted_text(out, pass.sym.text)) return;
    report_line(pass, ReportId::MENU_TEXT_TOO_LONG);
    add_mended(pass);
}

// A record that would begin past the data area's reach is reported once and
// closes both files; from then on the section is only read, up to its end.
void start_record(MenuPass& pass) {
    pass.resyncing = false;
    if (!pass.full) {
        const ErrorCount full = check_record_start(*pass.file, *pass.src);
        add_mended(pass, full);
        pass.full = full != 0;
    }
    pass.keep = !pass.full;
    pass.record_start = pass.file->data_size;
}

// Claims the number at hand for a record at `offset`. False when the section
// must return; a number without a slot costs one error and keeps no record.
bool claim_entry(MenuPass& pass, uint16_t offset) {
    if (pass.dry) {
        // Numbers outside the index are refused in the writing pass.
        const int16_t number = pass.sym.value;
        if (number <= velkrc::format::kHighestEntryNumber && number > pass.highest)
            pass.highest = number;
        return true;
    }
    warn_if_cut(*pass.src, pass.sym, StoredWidth::WORD);
    if (pass.full) return true;
    switch (claim_slot(*pass.file, pass.sym.value, offset, ReportId::MENU_DUPLICATED, *pass.src)) {
    case SlotClaim::CLAIMED: return true;
    case SlotClaim::DUPLICATE:
        add_result(pass, add_errors(1, pass.file->write_errors));
        return false;
    case SlotClaim::LOST:
        discard_data(*pass.file, pass.record_start);
        pass.keep = false;
        return true;
    case SlotClaim::REPEATED:
        // Read on through the entry, which keeps no record.
        add_result(pass, 1);
        discard_data(*pass.file, pass.record_start);
        pass.keep = false;
        return true;
    case SlotClaim::OUT_OF_RANGE:
        add_mended(pass);
        discard_data(*pass.file, pass.record_start);
        pass.keep = false;
        return true;
    }
    return true;
}

// Title, zero item count, number, `begin` and the symbol behind it.
MenuStep main_menu_head(MenuPass& pass) {
    start_record(pass);
    const uint16_t offset = pass.file->next_offset;
    const bool tell = listener_of(pass) != nullptr;
    if (tell) {
        pass.menu = MainMenuEvent{};
        pass.menu.keyword = symbol_place(*pass.src);
    }
    if (!read_in_entry(pass, SymbolType::STRING)) return resync(pass);
    if (tell) {
        pass.menu.title = keep_text(pass, 0);
        pass.menu.title_place = symbol_place(*pass.src);
    }
    if (pass.keep) {
        MainMenuRecord head{};
        take_text(pass, head.title);
        head.item_count = 0; // patched once the menu's `end` and the symbol behind it are read
        unsigned char bytes[velkrc::format::kCountedTextMaxSize + 1];
        const size_t size = encode_main_menu_head(head, bytes);
        pass.count_at = pass.record_start + static_cast<uint32_t>(size) - 1u;
        write_data(*pass.file, bytes, size);
    }
    if (!read_in_entry(pass, SymbolType::NUM)) return resync(pass);
    pass.number = pass.sym.value;
    if (tell) pass.menu.number_place = symbol_place(*pass.src);
    // The main menu claims after its first bytes, with the offset noted before them.
    if (!claim_entry(pass, offset)) return MenuStep::DONE;
    if (!read_in_entry(pass, SymbolType::BEGIN)) return resync(pass);
    read_any(pass);
    return MenuStep::HEAD_CHECK;
}

MenuStep head_check(MenuPass& pass) {
    // Recovering, a fault was reported where it stood and the pass has read on past it.
    if (pass.errors != 0 && !pass.recover) return confused(pass);
    pass.items = 0;
    pass.told_items = 0;
    pass.too_many_items = false;
    return MenuStep::ITEMS;
}

// One item: its text and value, then the symbol behind it. Items past the
// 255th are read but not stored. False when a recovering pass gives it up.
bool read_item(MenuPass& pass) {
    const bool store = pass.keep && pass.items < velkrc::format::kMenuItemsMax;
    if (pass.keep && !store && !pass.too_many_items) {
        report(*pass.src, ReportId::MENU_TOO_MANY_ITEMS, symbol_place(*pass.src), pass.number,
               pass.src->line);
        pass.too_many_items = true;
        add_mended(pass);
    }
    const CompileListener* listener = listener_of(pass);
    const bool tell = listener != nullptr && listener->menu_item != nullptr;
    MenuItemEvent& told = pass.item;
    if (tell) {
        told = MenuItemEvent{};
        told.menu = pass.number;
        told.index = pass.told_items++;
        told.keyword = symbol_place(*pass.src);
        told.stored = store;
    }
    MenuItemRecord item{};
    if (!read_in_entry(pass, SymbolType::STRING)) return false;
    if (store) take_text(pass, item.text);
    if (tell) {
        told.text = keep_text(pass, 1);
        told.text_place = symbol_place(*pass.src);
    }
    if (!read_in_entry(pass, SymbolType::NUM)) return false;
    if (!pass.dry) warn_if_cut(*pass.src, pass.sym, StoredWidth::BYTE);
    if (store) {
        item.value = velkrc::format::low_byte(pass.sym.value);
        unsigned char bytes[velkrc::format::kCountedTextMaxSize + 1];
        write_data(*pass.file, bytes, encode_menu_item(item, bytes));
        ++pass.items;
    }
    if (tell) {
        told.value = pass.sym.value;
        told.stored_value = velkrc::format::low_byte(pass.sym.value);
        told.value_place = symbol_place(*pass.src);
        listener->menu_item(listener->state, told);
    }
    read_any(pass);
    return true;
}

// Recovering, items end where something else stands: the fault is reported
// and the pass reads on with that symbol, unless it is the section's `menu`.
MenuStep items_broken(MenuPass& pass) {
    static constexpr SymbolType kItemWords[] = {SymbolType::MENUITEM, SymbolType::END};
    if (correct_keyword(*pass.src, pass.sym, kItemWords, 2)) return MenuStep::ITEMS;
    report(*pass.src, ReportId::END_EXPECTED, symbol_place(*pass.src), pass.sym);
    add_result(pass, 1);
    pass.keep = false;
    if (pass.sym.type == SymbolType::MENU) return finish_pass(pass);
    return resync(pass);
}

MenuStep items_step(MenuPass& pass) {
    if (pass.sym.type == SymbolType::MENUITEM) {
        if (pass.errors != 0 && !pass.recover) return confused(pass);
        if (!read_item(pass)) return resync(pass);
        return MenuStep::ITEMS;
    }
    if (pass.sym.type != SymbolType::END) {
        if (pass.recover) return items_broken(pass);
        report(*pass.src, ReportId::END_EXPECTED, symbol_place(*pass.src), pass.sym);
        add_result(pass, 1);
        return abandon(pass);
    }
    if (listener_of(pass) != nullptr) pass.menu.end = symbol_place(*pass.src);
    if (read_any(pass) != 0) return abandon(pass);
    // `end menu` behind the items: the main menu's own `end` is missing.
    if (pass.recover && pass.sym.type == SymbolType::MENU) return items_broken(pass);
    return MenuStep::PATCH;
}

MenuStep patch_item_count(MenuPass& pass) {
    // At most kMenuItemsMax items are stored, so the count fits its byte.
    if (pass.keep) patch_data_u8(*pass.file, pass.count_at, static_cast<uint8_t>(pass.items));
    const CompileListener* listener = listener_of(pass);
    // Items read after a fault belong to no main menu that could be told.
    if (listener != nullptr && listener->main_menu != nullptr && !pass.resyncing) {
        pass.menu.number = pass.number;
        pass.menu.items = pass.items;
        pass.menu.stored = pass.keep;
        listener->main_menu(listener->state, pass.menu);
    }
    return MenuStep::DISPATCH;
}

// A line input is written whatever its mismatches: each field takes what the
// symbol read holds, and the section goes on.
MenuStep line_in(MenuPass& pass) {
    const CompileListener* listener = listener_of(pass);
    const bool tell = listener != nullptr && listener->line_in != nullptr;
    LineInEvent& told = pass.line_in;
    if (tell) {
        told = LineInEvent{};
        told.keyword = symbol_place(*pass.src);
    }
    start_record(pass);
    if (!read_in_entry(pass, SymbolType::NUM)) return resync(pass);
    if (tell) {
        told.number = pass.sym.value;
        told.number_place = symbol_place(*pass.src);
    }
    if (!claim_entry(pass, pass.file->next_offset)) return MenuStep::DONE;
    LineInRecord record{};
    if (!read_in_entry(pass, SymbolType::PROMPT)) return resync(pass);
    if (!read_in_entry(pass, SymbolType::STRING)) return resync(pass);
    if (pass.keep) take_text(pass, record.prompt);
    if (tell) {
        told.prompt = keep_text(pass, 0);
        told.prompt_place = symbol_place(*pass.src);
    }
    if (!read_in_entry(pass, SymbolType::NUM)) return resync(pass);
    if (!pass.dry) warn_if_cut(*pass.src, pass.sym, StoredWidth::BYTE);
    record.first = velkrc::format::low_byte(pass.sym.value);
    if (tell) {
        told.first = pass.sym.value;
        told.first_place = symbol_place(*pass.src);
    }
    if (!read_in_entry(pass, SymbolType::NUM)) return resync(pass);
    if (!pass.dry) warn_if_cut(*pass.src, pass.sym, StoredWidth::BYTE);
    record.second = velkrc::format::low_byte(pass.sym.value);
    if (tell) {
        told.second = pass.sym.value;
        told.second_place = symbol_place(*pass.src);
    }
    if (!read_in_entry(pass, SymbolType::DEFAULT)) return resync(pass);
    if (!read_in_entry(pass, SymbolType::STRING)) return resync(pass);
    if (pass.keep) take_text(pass, record.default_text);
    if (tell) {
        told.default_text = keep_text(pass, 1);
        told.default_place = symbol_place(*pass.src);
    }
    if (!read_in_entry(pass, SymbolType::FORMAT)) return resync(pass);
    if (!read_in_entry(pass, SymbolType::STRING)) return resync(pass);
    if (pass.keep) {
        take_text(pass, record.format);
        unsigned char bytes[velkrc::format::kLineInMaxSize];
        write_data(*pass.file, bytes, encode_line_in(record, bytes));
    }
    if (tell) {
        told.format = keep_text(pass, 2);
        told.format_place = symbol_place(*pass.src);
        told.end = told.format_place;
        told.stored = pass.keep;
        listener->line_in(listener->state, told);
    }
    if (read_any(pass) != 0) return abandon(pass);
    return MenuStep::DISPATCH;
}

// An `end` between entries, recovering. Behind it, `menu` ends the section;
// an entry's keyword makes it the `end` of a main menu given up before; a
// `begin` or an `end` is left to the frame. Anything else is the fault.
MenuStep finish_recovering(MenuPass& pass) {
    static constexpr SymbolType kMenu[] = {SymbolType::MENU};
    if (read_any(pass) != 0) return abandon(pass);
    if (pass.sym.type == SymbolType::MENU || correct_keyword(*pass.src, pass.sym, kMenu, 1)) {
        if (!pass.dry) pass.run->event.closed = true;
        return finish_pass(pass);
    }
    const bool entry = is_entry_start(pass.sym.type) && pass.sym.type != SymbolType::END;
    if (entry && pass.resyncing) return MenuStep::DISPATCH;
    report(*pass.src, ReportId::EXPECTED_SYMBOL, symbol_place(*pass.src), SymbolType::MENU,
           pass.src->line, pass.sym);
    add_result(pass, 1);
    if (entry) return MenuStep::DISPATCH;
    if (!pass.dry) leave_closing_symbol(*pass.run, pass.sym);
    return finish_pass(pass);
}

// Closes the section whose `menu` has just been read; nothing is kept of a
// section that a dry pass reads.
MenuStep finish_pass(MenuPass& pass) {
    if (!pass.full && !pass.dry) {
        if (pass.recover && pass.src->gate.errors_shown != pass.errors_before)
            pass.file->abandon = true;
        add_result(pass, finish_indexed_file(*pass.file));
    }
    return MenuStep::DONE;
}

MenuStep finish_section(MenuPass& pass) {
    if (pass.recover) return finish_recovering(pass);
    const ErrorCount before = pass.errors;
    read_expected(pass, SymbolType::MENU);
    pass.run->event.closed = pass.errors == before;
    // A full data area has closed the file already, with its header and index.
    if (!pass.full) add_result(pass, finish_indexed_file(*pass.file));
    return MenuStep::DONE;
}

MenuStep dispatch(MenuPass& pass) {
    switch (pass.sym.type) {
    case SymbolType::MAINMENU: return main_menu_head(pass);
    case SymbolType::LINEIN: return line_in(pass);
    case SymbolType::END: return finish_section(pass);
    case SymbolType::MENUITEM:
        // Recovering: the items of a main menu whose head was given up, or,
        // with no fault before them, items outside any main menu: the fault.
        if (pass.recover) {
            if (!pass.resyncing && !pass.dry) {
                report(*pass.src, ReportId::STRAY_ENTRY, symbol_place(*pass.src), pass.sym);
                add_result(pass, 1);
            }
            pass.keep = false;
            pass.resyncing = true;
            return MenuStep::ITEMS;
        }
        [[fallthrough]];
    default:
        if (pass.recover) {
            static constexpr SymbolType kStarts[] = {SymbolType::MAINMENU, SymbolType::LINEIN,
                                                     SymbolType::END};
            if (correct_keyword(*pass.src, pass.sym, kStarts, 3)) return MenuStep::DISPATCH;
            if (!pass.dry && pass.src->symbol.begin.offset == pass.flip_at) {
                report(*pass.src, ReportId::STRAY_ENTRY, symbol_place(*pass.src), pass.sym);
                add_result(pass, 1);
            }
        }
        // A symbol that begins no entry is skipped without a word.
        if (read_any(pass) != 0) return abandon(pass);
        return MenuStep::DISPATCH;
    }
}

MenuStep run_step(MenuPass& pass, MenuStep step) {
    switch (step) {
    case MenuStep::DISPATCH: return dispatch(pass);
    case MenuStep::HEAD_CHECK: return head_check(pass);
    case MenuStep::ITEMS: return items_step(pass);
    case MenuStep::PATCH: return patch_item_count(pass);
    case MenuStep::DONE: break;
    }
    return MenuStep::DONE;
}

// Reads the entries a second time and writes their records; returns the
// count. A dry pass leaves the highest number in `highest`.
ErrorCount write_menus(SourceFile& src, IndexedFile& file, SectionRun& run, bool dry = false,
                       int16_t* highest = nullptr, int32_t errors_before = 0,
                       int64_t flip_at = -1) {
    MenuPass pass{};
    pass.src = &src;
    pass.file = &file;
    pass.run = &run;
    pass.recover = src.gate.recover;
    pass.dry = dry;
    pass.full = dry; // a dry pass writes no record and claims no slot
    pass.errors_before = errors_before;
    pass.flip_at = flip_at;
    read_any(pass);
    MenuStep step = MenuStep::DISPATCH;
    while (step != MenuStep::DONE)
        step = run_step(pass, step);
    if (highest != nullptr) *highest = pass.highest;
    return add_errors(pass.errors, pass.mended);
}

// A recovering compile: every fault is reported by the writing pass.
ErrorCount compile_menus_recovering(SourceFile& src, SectionRun& run) {
    const int32_t errors_before = src.gate.errors_shown;
    IndexedFile file{};
    ReportPlace name{};
    if (!open_recovering_section(src, run, file, name)) return 1;
    // velkrc's count first, muted: the writing pass makes every report. When it
    // stops short of the closing pair, a dry reading counts what the writing
    // pass will read.
    const SourceMark mark = mark_source(src);
    set_muted(src, true);
    src.section_closed = false;
    int16_t highest = count_menus(src, file);
    int64_t flip_at = -1;
    if (!src.section_closed) {
        const int16_t counted = highest < 0 ? 0 : highest;
        const int64_t stop = file.count_stop.begin.offset;
        rewind_source(src, mark);
        write_menus(src, file, run, true, &highest);
        if (highest > counted) flip_at = stop;
    }
    set_muted(src, false);
    rewind_source(src, mark);
    const ErrorCount errors =
        write_recovering_index(src, file, velkrc::format::FileKind::menu, name, highest);
    return add_errors(errors, write_menus(src, file, run, false, nullptr, errors_before, flip_at));
}

} // namespace

ErrorCount compile_menu_section(SourceFile& src, SectionRun& run) {
    if (run.options->largest_mode) {
        report_highest_menus(src, run);
        return 0;
    }
    if (run.options->recover) return compile_menus_recovering(src, run);
    char name[kSymbolTextMax + 1];
    const ErrorCount head = read_menu_head(src, name, static_cast<int>(sizeof name));
    if (head != 0) return head;
    note_section_output(src, run, name);
    IndexedFile file{};
    if (const ErrorCount opened = open_indexed_file(src, name, file); opened != 0) return opened;
    const int16_t highest = count_menus(src, file);
    if (highest < 1) {
        report(src, ReportId::INDEX_ERROR, symbol_place(src));
        close_indexed_file(file);
        return 1;
    }
    write_index_header(file, velkrc::format::FileKind::menu, highest);
    return write_menus(src, file, run);
}
