/*
 * Streams one SARIF log as a single JSON document through a JsonOut, without holding earlier
 * results in memory. start_sarif_log writes the head and returns with the results array still
 * open; the add functions for results append to it, and finish_sarif_log closes it and the
 * containers around it, so the calls must come in that order. set_sarif_script sets the URI state
 * that later artifact locations are written from, and so must precede the results of a script.
 * Failures belong to a later part of the document than the results, so they wait in a temporary
 * file until put_notes copies them in.
 */
#include "velkc/sarif_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/platform.h"

namespace {

constexpr char kSchema[] = "https://json.schemastore.org/sarif-2.1.0.json";
// Both the key under originalUriBaseIds and the uriBaseId of relative scripts; the two must match
// for a relative URI to be resolved.
constexpr char kBase[] = "PWD";
constexpr char kRelatedText[] = "first used here";

// The row's place among the rules: the rows of results (--highest) are no rules.
bool is_rule(ReportId id) {
    return report_row(id).severity != ReportSeverity::RESULT;
}

// Counts the rules before `id`, which is its index in the array put_rules writes; both must walk
// the table in the same order and skip the same rows. With a RESULT row at 2 and rules elsewhere,
// id 4 has index 3. The id must itself be a rule.
int32_t rule_index(ReportId id) {
    int32_t index = 0;
    for (int i = 0; i < static_cast<int>(id); ++i)
        if (is_rule(static_cast<ReportId>(i))) ++index;
    return index;
}

// ERROR leaves the switch for the last return, so a value outside the enumeration is also reported
// as an error.
const char* level_of(ReportSeverity severity) {
    switch (severity) {
    case ReportSeverity::WARNING: return "warning";
    case ReportSeverity::NOTE: return "note";
    case ReportSeverity::RESULT: return "none";
    case ReportSeverity::ERROR: break;
    }
    return "error";
}

// A URI's path with every byte but the unreserved ones and '/' percent-encoded.
void encode_path(char* out, size_t size, const char* path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    size_t used = 0;
    // Four bytes are kept free: three for an escape and one for the terminator. With size 10 an
    // escape may still start at 5, filling 5 to 7 with the terminator at 8. A path that is too
    // long is cut between characters of the output, never inside an escape.
    for (const char* p = path; *p != '\0' && used + 4 < size; ++p) {
        // A plain char may be negative for bytes above 127, which would spoil the shift and the
        // index into kHex. As unsigned, 0xC3 becomes "%C3" and a blank becomes "%20".
        const auto byte = static_cast<unsigned char>(*p);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            out[used++] = static_cast<char>(byte);
            continue;
        }
        out[used++] = '%';
        out[used++] = kHex[byte >> 4];
        out[used++] = kHex[byte & 0xF];
    }
    out[used] = '\0';
}

// The README installed with velkc: up from the folder velkc lies in by the
// parts of the programs' folder, then down into the documentation's folder.
void information_uri(char* out, size_t size) {
    // A URI given by the build is copied as it stands, without percent-encoding.
    if (VELKC_INFORMATION_URI[0] != '\0') {
        std::snprintf(out, size, "%s", VELKC_INFORMATION_URI);
        return;
    }
    char path[4096 + 64];
    const ssize_t length = readlink("/proc/self/exe", path, 4096);
    // readlink adds no terminator; reading at most 4096 bytes into the larger array leaves room
    // for it. Climbing works only when both folders are relative to one common prefix, so an
    // absolute one leads to the full path below.
    bool found = length > 0 && VELKC_BINDIR[0] != '/' && VELKC_DOCDIR[0] != '/';
    if (found) {
        path[length] = '\0';
        int climbs = 1; // the program's own name
        for (const char* p = VELKC_BINDIR; *p != '\0'; ++p)
            if (*p == '/' && p[1] != '\0') ++climbs;
        // Runs climbs + 1 times: one cut for the program's name and one for each part of the
        // folder. With "bin", climbs is 1 and two cuts turn /usr/bin/velkc into /usr; with
        // "lib/velkc/bin" it is 3 and four cuts are made. A slash at the end of the folder adds no
        // part.
        for (int i = 0; i <= climbs && found; ++i) {
            char* slash = std::strrchr(path, '/');
            found = slash != nullptr;
            if (found) *slash = '\0';
        }
    }
    if (found) {
        std::strncat(path, "/" VELKC_DOCDIR "/README.md", sizeof path - std::strlen(path) - 1);
    } else {
        std::snprintf(path, sizeof path, "%s/README.md", VELKC_FULL_DOCDIR);
    }
    std::memcpy(out, "file://", 8);
    encode_path(out + 7, size - 7, path);
}

void put_text(JsonOut& out, const char* key, const char* text, size_t size) {
    json_key(out, key);
    json_begin_object(out);
    json_key(out, "text");
    json_string(out, text, size);
    json_end_object(out);
}

void put_text(JsonOut& out, const char* key, const char* text) {
    put_text(out, key, text, std::strlen(text));
}

void put_rules(JsonOut& out) {
    json_key(out, "rules");
    json_begin_array(out);
    for (int i = 0; i < kReportCount; ++i) {
        const auto id = static_cast<ReportId>(i);
        if (!is_rule(id)) continue;
        json_break(out);
        json_begin_object(out);
        json_key(out, "id");
        json_string(out, report_row(id).name);
        char text[kReportTextCapacity];
        // The array's address does not depend on its contents, so it does not matter which
        // argument is evaluated first: the text is filled in before put_text runs.
        put_text(out, "shortDescription", text, sarif_rule_text(id, text, sizeof text));
        json_key(out, "defaultConfiguration");
        json_begin_object(out);
        json_key(out, "level");
        json_string(out, level_of(report_row(id).severity));
        json_end_object(out);
        json_end_object(out);
    }
    json_end_array(out);
}

void put_base(JsonOut& out) {
    static char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return; // the URIs stay relative to an unnamed base
    static char uri[kSarifUriMax + 16];
    std::memcpy(uri, "file://", 7);
    // Seven bytes are taken by the prefix and one is held back for the slash that may be added
    // below.
    encode_path(uri + 7, sizeof uri - 8, cwd);
    const size_t length = std::strlen(uri);
    if (length == 0 || uri[length - 1] != '/') std::memcpy(uri + length, "/", 2);
    json_key(out, "originalUriBaseIds");
    json_begin_object(out);
    json_key(out, kBase);
    json_begin_object(out);
    json_key(out, "uri");
    json_string(out, uri);
    json_end_object(out);
    json_end_object(out);
}

// Describes the current script, as set_sarif_script left it. Standard input has no URI and gets a
// description instead; an absolute URI needs no base.
void put_artifact(SarifLog& log, JsonOut& out) {
    json_key(out, "artifactLocation");
    json_begin_object(out);
    if (log.from_stdin) {
        put_text(out, "description", "standard input");
    } else {
        json_key(out, "uri");
        json_string(out, log.script_uri);
        if (!log.script_absolute) {
            json_key(out, "uriBaseId");
            json_string(out, kBase);
        }
    }
    json_end_object(out);
}

struct Region {
    int32_t start_line;
    int32_t end_line;
    int64_t start_column;
    int64_t end_column; // the column after the last character
    int64_t byte_offset;
    int64_t byte_length;
};

// The end point is the last byte itself, hence the + 1 that makes the end column exclusive and the
// length whole: offsets 10 to 12 give a length of 3. With a descriptor the columns are then
// replaced by code point columns, while lines and byte offsets stay.
Region measure(SarifLog& log, const ReportPlace& place, int fd) {
    const SourcePoint& begin = place.begin;
    const SourcePoint& end = place.end;
    Region region{begin.line,     end.line,     begin.column,
                  end.column + 1, begin.offset, end.offset - begin.offset + 1};
    if (fd < 0) return region;
    const CharColumn first = code_point_column(log.columns, fd, begin.line_offset, begin.offset);
    const CharColumn last = code_point_column(log.columns, fd, end.line_offset, end.offset);
    region.start_column = first.column;
    // A length of 0 means there is no character at the end point, so there is nothing to step
    // past.
    region.end_column = last.length == 0 ? last.column : last.column + 1;
    // The end of input is a place without a byte.
    if (last.length == 0) region.byte_length = end.offset - begin.offset;
    // Keeps a region within one line from ending before it starts; equal columns mean an empty
    // region.
    if (region.end_line == region.start_line && region.end_column < region.start_column)
        region.end_column = region.start_column;
    return region;
}

void put_region(JsonOut& out, const char* key, const Region& region) {
    json_key(out, key);
    json_begin_object(out);
    json_key(out, "startLine");
    json_number(out, region.start_line);
    json_key(out, "startColumn");
    json_number(out, region.start_column);
    // SARIF takes a missing endLine to be the start line.
    if (region.end_line != region.start_line) {
        json_key(out, "endLine");
        json_number(out, region.end_line);
    }
    json_key(out, "endColumn");
    json_number(out, region.end_column);
    json_key(out, "byteOffset");
    json_number(out, region.byte_offset);
    json_key(out, "byteLength");
    json_number(out, region.byte_length);
    json_end_object(out);
}

void put_physical(SarifLog& log, JsonOut& out, const Region& region) {
    json_key(out, "physicalLocation");
    json_begin_object(out);
    put_artifact(log, out);
    put_region(out, "region", region);
    json_end_object(out);
}

void put_fix(SarifLog& log, JsonOut& out, const Region& region, const char* fix) {
    json_key(out, "fixes");
    json_begin_array(out);
    json_begin_object(out);
    char text[256];
    const int length = std::snprintf(text, sizeof text, "replace with '%s'", fix);
    // snprintf returns the length the whole text would have had, so the stored text is measured
    // instead: a fix of 300 bytes returns 315 while 255 are kept. Only this description is cut;
    // insertedContent below carries the fix in full.
    put_text(out, "description", text, length < 0 ? 0 : std::strlen(text));
    json_key(out, "artifactChanges");
    json_begin_array(out);
    json_begin_object(out);
    put_artifact(log, out);
    json_key(out, "replacements");
    json_begin_array(out);
    json_begin_object(out);
    // The fix replaces exactly the region of the result; where that region is empty, it is a pure
    // insertion.
    put_region(out, "deletedRegion", region);
    put_text(out, "insertedContent", fix);
    json_end_object(out);
    json_end_array(out);
    json_end_object(out);
    json_end_array(out);
    json_end_object(out);
    json_end_array(out);
}

// Leaves the result object open so that the caller can add locations and fixes; the caller must
// close it.
void begin_result(JsonOut& out, ReportId id, ReportSeverity severity, const char* text,
                  size_t size) {
    json_break(out);
    json_begin_object(out);
    json_key(out, "ruleId");
    json_string(out, report_row(id).name);
    json_key(out, "ruleIndex");
    json_number(out, rule_index(id));
    json_key(out, "level");
    json_string(out, level_of(severity));
    put_text(out, "message", text, size);
}

// Copies the gathered notifications into the log.
void put_notes(SarifLog& log) {
    if (log.notes_fd < 0) return;
    json_flush(log.out);
    char bytes[8192];
    for (off_t at = 0;;) {
        // The writes left the file's position at its end; pread takes its own offset and so starts
        // from the first byte.
        const ssize_t got = pread(log.notes_fd, bytes, sizeof bytes, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        json_raw(log.out, bytes, static_cast<size_t>(got));
        at += got;
    }
    json_mark_items(log.out);
    close(log.notes_fd);
    log.notes_fd = -1;
}

} // namespace

// Walks the printf pattern and replaces each conversion: "'%1$s' used %2$d times, 100%%" becomes
// "'...' used N times, 100%". A conversion is taken to be one letter after an optional one-digit
// position, so a width or length modifier would leave its remaining characters in the text.
size_t sarif_rule_text(ReportId id, char* out, size_t capacity) {
    if (capacity == 0) return 0;
    size_t used = 0;
    const auto put = [&](const char* text, size_t size) {
        // Holds back one byte for the terminator; text beyond the capacity is dropped.
        for (size_t i = 0; i < size && used + 1 < capacity; ++i)
            out[used++] = text[i];
    };
    for (const char* p = report_row(id).clearer; *p != '\0'; ++p) {
        if (*p != '%') {
            put(p, 1);
            continue;
        }
        ++p;
        if (*p == '%') {
            put("%", 1);
            continue;
        }
        if (*p >= '1' && *p <= '9' && p[1] == '$') p += 2;
        // A pattern ending inside a conversion stops here, before the loop's step could carry `p`
        // past the terminator.
        if (*p == '\0') break;
        const bool number = *p == 'd' || *p == 'i' || *p == 'u';
        put(number ? "N" : "...", number ? 1 : 3);
    }
    out[used] = '\0';
    return used;
}

int start_sarif_log(SarifLog& log, bool to_err, const char* path) {
    log.to_file = path != nullptr;
    log.notes_fd = -1;
    log.note_count = 0;
    log.execution_failed = false;
    log.from_stdin = false;
    log.script_absolute = false;
    log.script_uri[0] = '\0';
    start_column_cache(log.columns);
    if (log.to_file) {
        // Opened before any JSON is written, so a file that cannot be made leaves no partial log
        // on the error stream.
        if (const int reason = open_staged(log.file, path); reason != 0) return reason;
    }
    JsonOut& out = log.out;
    start_json(out, to_err, log.to_file ? log.file.fd : -1);
    json_begin_object(out);
    json_key(out, "$schema");
    json_string(out, kSchema);
    json_key(out, "version");
    json_string(out, "2.1.0");
    json_key(out, "runs");
    json_begin_array(out);
    json_begin_object(out);
    json_key(out, "tool");
    json_begin_object(out);
    json_key(out, "driver");
    json_begin_object(out);
    json_key(out, "name");
    json_string(out, "velkc");
    json_key(out, "version");
    json_string(out, VELKC_VERSION);
    json_key(out, "informationUri");
    static char information[kSarifUriMax];
    information_uri(information, sizeof information);
    json_string(out, information);
    put_rules(out);
    json_end_object(out);
    json_end_object(out);
    json_key(out, "columnKind");
    json_string(out, "unicodeCodePoints");
    put_base(out);
    json_key(out, "results");
    // Four containers stay open on return: the document, the runs array, the run and this array.
    // finish_sarif_log closes them in reverse, so a change to the nesting here must be matched
    // there.
    json_begin_array(out);
    return 0;
}

void set_sarif_script(SarifLog& log, const char* name) {
    log.from_stdin = name == nullptr;
    log.script_absolute = name != nullptr && name[0] == '/';
    log.script_uri[0] = '\0';
    // Offsets in one script say nothing about columns in the next, so the cache starts afresh.
    start_column_cache(log.columns);
    if (name == nullptr) return;
    if (log.script_absolute) {
        std::memcpy(log.script_uri, "file://", 8);
        encode_path(log.script_uri + 7, sizeof log.script_uri - 7, name);
        return;
    }
    encode_path(log.script_uri, sizeof log.script_uri, name);
}

void add_sarif_result(SarifLog& log, const Report& report, int script_fd, const char* text,
                      size_t size) {
    // Rows of --highest are absent from the rules and have no index to refer to.
    if (!is_rule(report.id)) return;
    JsonOut& out = log.out;
    begin_result(out, report.id, report.severity, text, size);
    // The related place and the fix depend on the main place, so a report without one carries only
    // its rule, level and message.
    if (report.place.known) {
        const Region region = measure(log, report.place, script_fd);
        json_key(out, "locations");
        json_begin_array(out);
        json_begin_object(out);
        put_physical(log, out, region);
        json_end_object(out);
        json_end_array(out);
        if (report.related.known) {
            const Region related = measure(log, report.related, script_fd);
            json_key(out, "relatedLocations");
            json_begin_array(out);
            json_begin_object(out);
            json_key(out, "id");
            json_number(out, 0);
            put_physical(log, out, related);
            put_text(out, "message", kRelatedText);
            json_end_object(out);
            json_end_array(out);
        }
        if (report.fix != nullptr) put_fix(log, out, region, report.fix);
    }
    json_end_object(out);
}

// The level comes from the report table, as there is no Report to give one. The id must be a rule,
// or ruleIndex would point at a different one.
void add_sarif_placeless(SarifLog& log, ReportId id, const char* text) {
    begin_result(log.out, id, report_row(id).severity, text, std::strlen(text));
    json_end_object(log.out);
}

void add_sarif_failure(SarifLog& log, const char* text, bool about_script) {
    // Set before the file is tried, so that executionSuccessful is false even if the message
    // cannot be kept.
    log.execution_failed = true;
    if (log.notes_fd < 0) log.notes_fd = open_temp_file();
    if (log.notes_fd < 0) return; // the failure is known, its words are lost
    // A writer of its own, because log.out is in the middle of the results array.
    static JsonOut note;
    start_json(note, false, log.notes_fd);
    // The writer is started anew for each notification and knows nothing of earlier ones, so the
    // comma is written by hand: none before the first, one before each later one.
    json_raw(note, log.note_count > 0 ? ",\n" : "\n", log.note_count > 0 ? 2 : 1);
    json_begin_object(note);
    json_key(note, "level");
    json_string(note, "error");
    put_text(note, "message", text);
    if (about_script) {
        json_key(note, "locations");
        json_begin_array(note);
        json_begin_object(note);
        json_key(note, "physicalLocation");
        json_begin_object(note);
        put_artifact(log, note);
        json_end_object(note);
        json_end_object(note);
        json_end_array(note);
    }
    json_end_object(note);
    // The text must reach the file now: the next failure restarts this writer, and put_notes reads
    // the file rather than the buffer.
    json_flush(note);
    ++log.note_count;
}

int finish_sarif_log(SarifLog& log, int exit_status) {
    JsonOut& out = log.out;
    json_end_array(out);
    json_break(out);
    json_key(out, "invocations");
    json_begin_array(out);
    json_begin_object(out);
    json_key(out, "executionSuccessful");
    // Separate from the exit code: a run whose scripts have errors may exit with 1 and still have
    // executed successfully, as only add_sarif_failure sets the flag.
    json_bool(out, !log.execution_failed);
    json_key(out, "exitCode");
    json_number(out, exit_status);
    if (log.note_count > 0) {
        json_key(out, "toolExecutionNotifications");
        json_begin_array(out);
        put_notes(log);
        json_end_array(out);
    }
    json_end_object(out);
    json_end_array(out);
    json_end_object(out);
    json_end_array(out);
    json_end_object(out);
    json_raw(out, "\n", 1);
    json_flush(out);
    if (!log.to_file) return 0;
    // Checked after the flush, since the last bytes may fail only there. An incomplete log is
    // dropped instead of replacing the earlier file.
    if (out.failed != 0) {
        drop_staged(log.file);
        return out.failed;
    }
    return commit_staged(log.file);
}
