#pragma once
#include <cstddef>
#include <cstdint>

#include "script/report.h"
#include "velkc/code_points.h"
#include "velkc/json_out.h"
#include "velkc/staged_file.h"

// The SARIF 2.1.0 log of one velkc run, for build servers and review tools:
// one run with velkc as its tool and every row of the report table but the
// results of --highest as a rule, one result for each report, and one
// invocation whose notifications say what kept velkc from reading a script.
// The results are written as they come, to the error stream, the file of
// --sarif-output, or both; the notifications are gathered in an anonymous
// file until the end.
//
// A result's place gives the line, and its columns in Unicode code points
// (the log's columnKind), as well as the byte offset and byte length of the
// symbol in the script's file, CR LF line ends and all. A script named by a
// relative path has a URI relative to the folder velkc ran in, which the log
// names as the base PWD.

inline constexpr size_t kSarifUriMax = 3 * 4096 + 16;

struct SarifLog {
    JsonOut out;
    StagedFile file; // --sarif-output
    bool to_file;
    int notes_fd; // the notifications so far; -1 until the first
    int32_t note_count;
    bool execution_failed; // a notification told of a failure
    // The script being compiled.
    bool from_stdin;
    bool script_absolute;
    char script_uri[kSarifUriMax];
    ColumnCache columns;
};

// Starts the log on the error stream (`to_err`), in the file at `path`
// (nullptr for none), or both. 0, or the errno of the file that cannot be made.
int start_sarif_log(SarifLog& log, bool to_err, const char* path);

// The script the next results and notifications are about; `name` is the
// path it was opened by, nullptr for standard input.
void set_sarif_script(SarifLog& log, const char* name);

// One result: the report's rule, level and place, with `text` as its message.
// The place is measured in the file `script_fd`, open for reading; -1 where
// it is not, when the columns count bytes.
void add_sarif_result(SarifLog& log, const Report& report, int script_fd, const char* text,
                      size_t size);

// A result of velkc's own about no place in a script (an output that cannot be written).
void add_sarif_placeless(SarifLog& log, ReportId id, const char* text);

// A failure of the run itself, of level error; about the current script when
// `about_script`, else about no file.
void add_sarif_failure(SarifLog& log, const char* text, bool about_script);

// Ends the log with the run's exit status, and puts the file in place. 0, or
// the errno of the file that could not be written.
int finish_sarif_log(SarifLog& log, int exit_status);

// The rule's short description: its clearer text with "N" for each number
// and "..." for each other argument.
size_t sarif_rule_text(ReportId id, char* out, size_t capacity);
