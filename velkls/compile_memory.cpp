#include "velkls/compile_memory.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "compiler/compile_script.h"
#include "compiler/output_check.h"
#include "compiler/output_paths.h"
#include "compiler/output_stats.h"
#include "compiler/outputs.h"
#include "platform/platform.h"
#include "script/console.h"
#include "script/source_file.h"

namespace {

// What the compiler prints while a document compiles: nothing of it reaches
// the protocol's stream. Opened once, on /dev/null.
std::FILE* quiet_stream() {
    static std::FILE* quiet = std::fopen("/dev/null", "w");
    return quiet;
}

// Collects the reports of one compile. The compile recovers after a fault
// (CompileOptions::recover), as velkc's GNU form does, so each comes once.
struct MemorySink {
    CompileRun* run;
    bool keep_results;
};

// The note beside a report about a second place, as velkc prints it.
CompiledReport related_note(const Report& report) {
    const ReportPlace& at = report.related;
    return CompiledReport{static_cast<int16_t>(report.id),
                          static_cast<int16_t>(ReportSeverity::NOTE),
                          true,
                          at.begin.offset,
                          at.end.offset + 1,
                          at.begin.line,
                          at.begin.column,
                          "first used here",
                          -1,
                          "",
                          -1,
                          -1,
                          "",
                          true};
}

void memory_emit(void* state, const Report& report) {
    auto& sink = *static_cast<MemorySink*>(state);
    // What a section prints as its result (largest mode) is no fault.
    if (report.severity == ReportSeverity::RESULT && !sink.keep_results) return;
    const auto id = static_cast<int16_t>(report.id);
    const int64_t begin = report.place.known ? report.place.begin.offset : 0;
    char text[kReportTextCapacity];
    const size_t length = format_report(report, ReportForm::CLEARER, text, sizeof text);
    std::string shown(text, length);
    // The reason of the system call behind it, as velkc gives it.
    if (report.system_error != 0) {
        shown += ": ";
        shown += output_failure_text(report.system_error);
    }
    CompiledReport out{id,
                       static_cast<int16_t>(report.severity),
                       report.place.known,
                       begin,
                       report.place.known ? report.place.end.offset + 1 : 0,
                       report.place.begin.line,
                       report.place.begin.column,
                       std::move(shown),
                       -1,
                       "",
                       -1,
                       -1,
                       report.fix != nullptr ? report.fix : "",
                       false};
    for (int i = 0; i < report.arg_count; ++i) {
        const ReportArg& arg = report.args[i];
        if (arg.kind == ReportArgKind::TYPE && out.expected < 0) out.expected = arg.number;
        if (arg.kind == ReportArgKind::INT && out.number < 0) out.number = arg.number;
        if (arg.kind == ReportArgKind::SYMBOL && arg.symbol != nullptr) {
            out.found = arg.symbol->text;
            out.found_type = static_cast<int>(arg.symbol->type);
        }
    }
    sink.run->reports.push_back(std::move(out));
    if (report.related.known) sink.run->reports.push_back(related_note(report));
}

struct MemoryTarget {
    OutputTarget inner; // the staged outputs, keeping nothing, as under velkc --check
    CompileRun* run;
    const std::string* path;            // the document's file, "" for none
    std::vector<int16_t> inner_handles; // the inner handle of each of our outputs
};

// Where an output of the document lies: its name taken from the document's
// folder, as velkc run there would take it. False when it does not fit.
bool output_path(const std::string& document, const char* name, char* out, size_t size) {
    if (name[0] == '/') return join_output_path(out, size, nullptr, name);
    char folder[kPathMax];
    folder_of(folder, sizeof folder, document.c_str());
    return join_output_path(out, size, folder, name);
}

// Would the output at `joined` be the document? Compared by device and inode
// where both exist (no file is opened), else by their normalized paths.
bool names_document(const std::string& document, const char* joined) {
    char a[kPathMax], b[kPathMax];
    struct stat doc_st {
    }, out_st{};
    if (stat(document.c_str(), &doc_st) == 0 && stat(joined, &out_st) == 0)
        return doc_st.st_dev == out_st.st_dev && doc_st.st_ino == out_st.st_ino;
    normalize_path(a, sizeof a, document.c_str());
    normalize_path(b, sizeof b, joined);
    return std::strcmp(a, b) == 0;
}

// Why velkc, run in the document's folder, would refuse the output; 0 when
// it would not. A document whose folder is not here (never saved, or on
// another machine) has its names compared with its own alone.
int refusal(const std::string& document, const char* name) {
    if (document.empty()) return 0;
    char joined[kPathMax];
    if (!output_path(document, name, joined, sizeof joined)) return ENAMETOOLONG;
    if (names_document(document, joined)) return kOutputIsScript;
    char folder[kPathMax];
    folder_of(folder, sizeof folder, document.c_str());
    struct stat st {};
    if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    return output_open_failure(joined);
}

OutputOpened memory_open(void* context, const OutputRequest& request) {
    auto& target = *static_cast<MemoryTarget*>(context);
    if (const int reason = refusal(*target.path, request.name); reason != 0)
        return OutputOpened{-1, 0, reason};
    const OutputOpened opened = target.inner.open(target.inner.context, request);
    if (opened.fd < 0) return opened;
    CompiledOutput out{
        request.name, request.script != nullptr ? request.script->line : 0, false, {}, "", 0, 0};
    if (request.script != nullptr) {
        out.name_begin = request.script->symbol.begin.offset;
        out.name_end = request.script->symbol.end.offset + 1;
    }
    target.run->outputs.push_back(std::move(out));
    target.inner_handles.push_back(opened.handle);
    // Our handle is the place in the run's list; the inner one is kept beside it.
    return OutputOpened{opened.fd, static_cast<int16_t>(target.run->outputs.size() - 1), 0};
}

void memory_finished(void* context, int16_t handle, const OutputStats* stats) {
    auto& target = *static_cast<MemoryTarget*>(context);
    if (handle < 0 || static_cast<size_t>(handle) >= target.run->outputs.size()) return;
    CompiledOutput& out = target.run->outputs[static_cast<size_t>(handle)];
    target.inner.finished(target.inner.context, target.inner_handles[static_cast<size_t>(handle)],
                          stats);
    if (stats == nullptr) return;
    out.finished = true;
    out.stats = *stats;
    char line[4096 + 256];
    format_output_stats(line, sizeof line, out.name.c_str(), *stats);
    out.stats_line = line;
    if (!out.stats_line.empty() && out.stats_line.back() == '\n') out.stats_line.pop_back();
}

// Restores the process-wide state of the compiler however the compile ends.
struct CompilerState {
    Console console_before;
    OutputTarget target_before;
    CompilerState() : console_before(console()), target_before(output_target()) {}
    ~CompilerState() {
        console() = console_before;
        output_target() = target_before;
    }
    CompilerState(const CompilerState&) = delete;
    CompilerState& operator=(const CompilerState&) = delete;
};

} // namespace

bool compile_in_memory(const std::string& text, const std::string& path, CompileRun& run,
                       CompileMode mode, const CompileListener* listener) {
    run = CompileRun{};
    const int fd =
        fill_temp_file(memfd_create("velkls-document", MFD_CLOEXEC), text.data(), text.size());
    if (fd < 0) return false;
    const CompilerState saved;
    std::FILE* quiet = quiet_stream();
    if (quiet != nullptr) console() = Console{quiet, quiet};
    // As velkc --check --stats; the names are checked here, in the document's folder.
    static StagedOutputs outputs; // megabytes of tables: kept off the stack
    start_outputs(outputs,
                  OutputOptions{nullptr, false, false, mode == CompileMode::Check, false, false});
    MemoryTarget target{staged_output_target(outputs), &run, &path, {}};
    output_target() = OutputTarget{&target, memory_open, memory_finished};
    // Holds a stream buffer of 64 KiB: kept off the stack.
    static const std::unique_ptr<SourceFile> src = std::make_unique<SourceFile>();
    src->name = "<document>";
    MemorySink sink{&run, mode == CompileMode::Highest};
    src->sink = ReportSink{memory_emit, &sink};
    begin_script_outputs(outputs, src->name);
    open_source_fd(*src, fd);
    CompileOptions compile{mode == CompileMode::Highest, listener};
    compile.recover = true;
    compile.max_errors = kDefaultMaxErrors; // as velkc --check --stats: its default limit
    run.errors = compile_script(*src, compile);
    close_source(*src);
    drop_script_outputs(outputs);
    if (quiet != nullptr) std::fflush(quiet);
    return true;
}
