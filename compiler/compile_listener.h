#pragma once
#include <cstdint>

#include "script/report.h"
#include "script/symbol.h"

// What the section compilers tell a listener about the script they compile,
// for tools that show a script's structure (an editor's outline, hover,
// completion and folding). The caller passes one CompileListener in
// CompileOptions (compile_script.h); it is null by default, and without one
// the compile does no work for it.
//
// Every callback may be left null. Events come from the writing pass, so each
// entry is told once, in script order, as the section writes it; a section
// that stops before its writing pass (its head or its counting pass failed, or
// largest mode, which has no writing pass) tells only its SectionEvent. Texts
// and places are valid during the call only: a listener copies what it keeps.
//
// A place (ReportPlace, script/report.h) names the first and the last byte of
// a symbol: lines and columns from 1, columns in bytes, with byte offsets.
// Numbers are the values as scanned (16-bit, wrapped); one-byte fields also
// give the low 8 bits that the file stores.

enum class SectionKind : int16_t { MESSAGE, MENU, COLOR };

// One section, told when the section compiler has returned.
struct SectionEvent {
    SectionKind kind;
    ReportPlace begin;   // the section's `begin`, or the symbol that stood in its place
    ReportPlace keyword; // `message`, `menu` or `color`
    ReportPlace end;     // the last symbol the section read: `message` of `end message`
    bool has_output;     // `output` and a file name were read
    const char* output;  // the file name as read (lower case), or "" without one
    ReportPlace output_place;
    bool closed; // the writing pass read the closing `end` pair (never in largest mode)
};

// A message entry. `stored` is false when the entry took no record (its
// number lies outside the index, or the data area is full); a duplicate ends
// the section before it is told.
struct MessageEvent {
    int16_t number;
    ReportPlace number_place;
    const char* text; // as stored: the string's text, or the text of the symbol in its place
    ReportPlace text_place;
    bool text_is_string; // false when another symbol stood where the string belongs
    bool stored;
    uint16_t record_offset; // offset of the record in the data area
    uint16_t record_bytes;  // the record's size: 2 + text length + 1
};

// A main menu's head, told when its items have been read.
struct MainMenuEvent {
    int16_t number;
    ReportPlace keyword; // `mainmenu`
    ReportPlace number_place;
    const char* title; // as read, before any cut to 254 characters
    ReportPlace title_place;
    ReportPlace end; // the menu's own `end`
    uint16_t items;  // items stored
    bool stored;     // the menu has a slot and its record is kept
};

// One item of the main menu being read, told before the menu itself.
struct MenuItemEvent {
    int16_t menu;        // the main menu's number
    uint16_t index;      // 0 for the menu's first item
    ReportPlace keyword; // `menuitem`
    const char* text;
    ReportPlace text_place;
    int16_t value;        // as scanned
    uint8_t stored_value; // its low 8 bits
    ReportPlace value_place;
    bool stored; // false for items past the 255th and for a menu not kept
};

struct LineInEvent {
    int16_t number;
    ReportPlace keyword; // `linein`
    ReportPlace number_place;
    const char* prompt;
    ReportPlace prompt_place;
    int16_t first; // the two numbers, as scanned
    int16_t second;
    ReportPlace first_place;
    ReportPlace second_place;
    const char* default_text;
    ReportPlace default_place;
    const char* format;
    ReportPlace format_place;
    ReportPlace end; // the format text, the input's last symbol
    bool stored;
};

// A color statement: `color` NUMBER TYPE values. `rgb_type` is what the file
// stores: 1 palettergb, 2 rgb, 4 wincol (whose second and third values are 0).
struct ColorEvent {
    int16_t number;
    ReportPlace keyword; // `color`
    ReportPlace number_place;
    int16_t rgb_type;
    ReportPlace type_place;
    int16_t values[3];
    ReportPlace value_places[3]; // wincol: only the first is read
    uint16_t index;              // the record's index among the section's color records
};

struct VelkcolEvent {
    int16_t first;
    int16_t second;
    ReportPlace keyword; // `velkcol`
    ReportPlace first_place;
    ReportPlace second_place;
    uint16_t index; // the record's index among the section's velkcol records
};

struct CompileListener {
    void* state;
    void (*section)(void* state, const SectionEvent& event);
    void (*message)(void* state, const MessageEvent& event);
    void (*main_menu)(void* state, const MainMenuEvent& event);
    void (*menu_item)(void* state, const MenuItemEvent& event);
    void (*line_in)(void* state, const LineInEvent& event);
    void (*color)(void* state, const ColorEvent& event);
    void (*velkcol)(void* state, const VelkcolEvent& event);
    // Every symbol the compile reads, once, the first time it is read: the
    // keywords and everything else, with its place (the end of input is not a symbol).
    void (*symbol)(void* state, const Symbol& sym, const ReportPlace& place);
};
