#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "compiler/compile_script.h"
#include "compiler/output_target.h"
#include "compiler/outputs.h"
#include "script/console.h"
#include "script/source_file.h"
#include "velkc/gnu_sink.h"
#include "velkc/options.h"
#include "velkc/sarif_log.h"
#include "velkc/velkc.h"

namespace {

constexpr int kStatusDone = 0;
constexpr int kStatusFailed = 1;

// How a script is named in reports, and the file it is read from; `path`
// is nullptr for standard input.
struct ScriptName {
    const char* shown;
    const char* path;
};

ScriptName script_name(const char* argument) {
    if (std::strcmp(argument, "-") == 0) return ScriptName{"<stdin>", nullptr};
    return ScriptName{argument, argument};
}

void open_script(SourceFile& src, const ScriptName& name) {
    errno = 0;
    if (name.path != nullptr) {
        src.name = name.path;
        open_source(src);
        return;
    }
    src.name = name.shown;
    // A copy of the descriptor, so that closing the script leaves standard input open.
    open_source_fd(src, dup(0));
}

void report_unreadable(const VelkcOptions& options, bool color, const ScriptName& name,
                       int reason) {
    if (options.diagnostics == DiagnosticForm::CLASSIC) {
        // As velkrc prints it: no newline.
        console_print(ConsoleStream::ERR, "Can't open ");
        console_print(ConsoleStream::ERR, name.shown);
    }
    char text[4096 + 256];
    std::snprintf(text, sizeof text, "cannot read the script '%s': %s", name.shown,
                  std::strerror(reason));
    print_velkc_script_error(color, text);
}

void report_unwritten(const VelkcOptions& options, bool color, const UnwrittenOutput& output) {
    if (options.diagnostics == DiagnosticForm::CLASSIC) {
        console_print(ConsoleStream::ERR, "Can't write ");
        console_print(ConsoleStream::ERR, output.path);
        console_print(ConsoleStream::ERR, "\n");
    }
    char text[3 * 4096];
    std::snprintf(text, sizeof text, "cannot write the output file '%s': %s", output.path,
                  output.reason > 0 ? std::strerror(output.reason)
                                    : "its section did not finish it");
    print_velkc_report(color, ReportId::CANT_WRITE, text);
}

// Compiles one script; false when it failed in any way.
bool compile_one(SourceFile& src, const VelkcOptions& options, bool color, StagedOutputs& outputs,
                 SarifLog* log, const ScriptName& name) {
    static VelkcSink sink; // tables of some kilobytes: not on the stack
    start_sink(sink, &src, options.diagnostics, color, log);
    if (log != nullptr) set_sarif_script(*log, name.path);
    src.sink = velkc_report_sink(sink);
    open_script(src, name);
    if (src.open_failed != 0) {
        report_unreadable(options, color, name, errno != 0 ? errno : EISDIR);
        return false;
    }
    begin_script_outputs(outputs, name.shown);
    CompileOptions compile{largest_mode != 0, nullptr};
    // velkc's own forms (GNU, SARIF) report every fault once and read on after
    // it; the classic form is velkrc's. A listing reads every section,
    // however many errors.
    compile.recover = options.diagnostics != DiagnosticForm::CLASSIC;
    compile.max_errors = options.list_outputs ? 0 : options.max_errors;
    const ErrorCount errors = compile_script(src, compile);
    close_source(src);
    src.sink = ReportSink{};
    const bool failed =
        errors > 0 || sink.errors > 0 || (options.warnings_as_errors && sink.warnings > 0);
    if (failed) {
        drop_script_outputs(outputs);
        return false;
    }
    if (commit_script_outputs(outputs)) return true;
    report_unwritten(options, color, outputs.unwritten);
    return false;
}

// A folder that cannot hold the outputs fails the run at once, in one report,
// rather than once for each output with the frame's errors behind them.
// A check finds it as the compile would; a listing serves a build that makes
// the folder later, and the classic form reports as velkrc would.
bool output_folder_usable(const VelkcOptions& options, bool color) {
    if (options.output_dir == nullptr || options.list_outputs || options.highest ||
        options.diagnostics == DiagnosticForm::CLASSIC)
        return true;
    struct stat info {};
    int reason = 0;
    if (stat(options.output_dir, &info) != 0)
        reason = errno;
    else if (!S_ISDIR(info.st_mode))
        reason = ENOTDIR;
    if (reason == 0) return true;
    char text[4096 + 256];
    std::snprintf(text, sizeof text, "cannot use the output folder '%s': %s", options.output_dir,
                  std::strerror(reason));
    print_velkc_error(color, text);
    return false;
}

// The run's log, when it has one: on the error stream, in a file, or both.
SarifLog* start_log(const VelkcOptions& options) {
    if (options.diagnostics != DiagnosticForm::SARIF && options.sarif_output == nullptr)
        return nullptr;
    static SarifLog log; // buffers of some kilobytes: not on the stack
    const int reason =
        start_sarif_log(log, options.diagnostics == DiagnosticForm::SARIF, options.sarif_output);
    if (reason == 0) return &log;
    char text[4096 + 256];
    std::snprintf(text, sizeof text, "cannot write the SARIF log '%s': %s", options.sarif_output,
                  std::strerror(reason));
    print_velkc_error(false, text);
    return nullptr;
}

// What velkc printed on standard output is a result (a build system reads the
// list of outputs from it): one that could not be written fails the run.
int finish(int status, SarifLog* log = nullptr, const char* log_path = nullptr) {
    output_target() = classic_output_target();
    largest_mode = 0;
    char text[256];
    if (cli_output_failed(console().out, text, sizeof text)) {
        print_velkc_error(false, text);
        if (status == kStatusDone) status = kStatusFailed;
    }
    // The log is complete: what goes wrong from here on is a GNU line.
    route_velkc_errors(nullptr, DiagnosticForm::GNU);
    if (log != nullptr) {
        if (const int reason = finish_sarif_log(*log, status); reason != 0) {
            char failure[4096 + 256];
            std::snprintf(failure, sizeof failure, "cannot write the SARIF log '%s': %s", log_path,
                          std::strerror(reason));
            print_velkc_error(false, failure);
            status = kStatusFailed;
        }
    }
    std::fflush(console().err);
    return status;
}

} // namespace

int velkc_main(int argc, char** argv) {
    VelkcOptions options;
    if (const int status = parse_velkc_options(argc, argv, options); status != 0)
        return finish(status);
    if (options.help) {
        print_velkc_help();
        return finish(kStatusDone);
    }
    if (options.version) {
        print_velkc_version();
        return finish(kStatusDone);
    }
    largest_mode = options.highest ? 1 : 0;
    const bool color = cli_color_on(options.color, console().err);
    SarifLog* log = start_log(options);
    if (log == nullptr && options.sarif_output != nullptr) return finish(kStatusFailed);
    route_velkc_errors(log, options.diagnostics);
    static StagedOutputs outputs; // megabytes of tables: not on the stack
    const bool keep = !options.check && !options.list_outputs;
    start_outputs(outputs, OutputOptions{options.output_dir, keep, options.list_outputs,
                                         options.stats, true, options.list_outputs});
    output_target() = staged_output_target(outputs);
    if (!output_folder_usable(options, color))
        return finish(kStatusFailed, log, options.sarif_output);
    static SourceFile src{}; // holds a stream buffer: too large for the stack
    int status = kStatusDone;
    for (int i = options.first_script; i < argc; ++i) {
        const bool compiled = compile_one(src, options, color, outputs, log, script_name(argv[i]));
        // A listing still serves a broken script: its outputs are what it will write once mended.
        if (!compiled && !(options.list_outputs && src.open_failed == 0)) status = kStatusFailed;
    }
    return finish(status, log, options.sarif_output);
}
