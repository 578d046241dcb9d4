#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What compiling one document in memory tells the features: the reports, as
// velkc --check --stats gives them, and the places of the script's parts, as
// the section compilers announce them. Places are byte offsets in the text.

struct Diagnostic {
    size_t start; // first byte of the offending symbol
    size_t end;   // one past its last byte
    int32_t line; // as velkc counts them, from 1
    int32_t column;
    int severity;     // as the protocol counts: 1 error, 2 warning, 3 information
    std::string code; // the report's name in the table of diagnostics
    std::string message;
    int id;            // the report's row in the table of diagnostics
    int expected;      // the symbol type an expectation wanted, else -1
    std::string found; // the text of the symbol the report names, if any
    int found_type;    // its symbol type, else -1
    std::string fix;   // the keyword a "did you mean" proposes in its place, else ""
    // The note velkc prints beside it at a second place (a duplicate's first
    // use), published as its related information; has_related false when none.
    bool has_related;
    size_t related_start, related_end;
    std::string related_message;
};

enum class PartKind : uint8_t {
    MessageSection,
    MenuSection,
    ColorSection,
    Message,
    MainMenu,
    MenuItem,
    LineInput,
    Color,
    Velkcol,
};

// A text of a part, kept in its analysis's `texts`.
struct PartText {
    uint32_t at, size;
};

// A section, an entry or a statement, with the parts inside it. An outline
// holds one for each entry: it is kept small, and its texts lie apart.
struct Part {
    PartKind kind;
    bool closed;                   // sections: the closing `end` pair was read
    int16_t number;                // entries; color and velkcol: the first value
    uint32_t start, end;           // the whole part
    uint32_t name_start, name_end; // its number, or a section's output name
    uint32_t record_bytes;         // what the part takes in its file; 0 when not stored
    PartText name;                 // section: output name; entry: its number or text
    PartText detail;               // what the outline shows beside the name
    PartText hover;                // what hovering the number or name shows
    std::vector<Part> children;
};

// A symbol the compile read, with its place: for completion and keyword hovers.
struct SymbolMark {
    uint32_t start, end; // the first byte and one past the last
    int16_t type;        // a SymbolType
};

// An output name of the script and what --stats says of its file.
struct OutputName {
    size_t start, end;
    std::string stats_line; // empty when the file was not written to its end
};

struct Analysis {
    std::vector<Diagnostic> diagnostics;
    std::vector<OutputName> outputs;
    std::vector<Part> sections;      // in script order
    std::vector<SymbolMark> symbols; // in script order; only with a focus on one place
    std::string texts;               // the parts' texts, one after another
};

inline std::string_view text_of(const Analysis& a, PartText t) {
    return std::string_view(a.texts).substr(t.at, t.size);
}

// How much a compile keeps: the reports alone (what every change needs), or
// also the script's parts and symbols (what the requests about a place need).
// Parts are built again for each such request rather than held for every
// document: a compile costs less than the memory they would take.
enum class AnalysisDepth { Reports, Parts };

// A focus for the parts: all of them get their texts.
inline constexpr size_t kWholeOutline = static_cast<size_t>(-1);
// A focus for the parts: only sections and main menus, without texts, for folding.
inline constexpr size_t kFoldsOnly = static_cast<size_t>(-2);

// Compiles `text` as velkc --check --stats would, writing no file; `path` is
// the document's file ("" for none), for an output that would overwrite it.
// With parts, only those around `focus` get their names, details and hovers.
void analyze_text(const std::string& text, const std::string& path, Analysis& out,
                  AnalysisDepth depth = AnalysisDepth::Reports, size_t focus = kWholeOutline);

// A replacement of the bytes [start, end) that removes one report.
struct Fix {
    size_t start, end;
    std::string text;
    std::string title;
};

// What the fixes of one request share: the sections' highest numbers, found
// by one compile the first time a duplicate asks for them.
struct SectionHighest {
    int64_t at; // where the section's report stands
    bool menu;  // a menu section's, else a message section's
    int32_t number;
};

struct FixChecks {
    bool highest_known = false; // the compile has run
    bool highest_found = false; // and compiled
    std::vector<SectionHighest> highest;
};

// The quick fixes for one report, each checked by what it changes: only a fix
// after which the report is gone is offered. A keyword put where the report
// stands is the one the compiler wanted there, and the text before it is as
// it was; a duplicate gets a number above every number of its section; a
// string is closed only where nothing before its line end takes the quote
// in. What cannot be told so (a color count) is checked by a compile.
std::vector<Fix> fixes_for(const std::string& text, const std::string& path, const Diagnostic& d,
                           FixChecks& checks);

// The file a file: URI names, percent escapes decoded; "" for other URIs.
std::string uri_path(const std::string& uri);
