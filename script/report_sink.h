#pragma once

struct Report;

// Where the reports about a script go (report.h). The driver sets it in the
// SourceFile before it opens the script; emit == nullptr is the classic sink.
struct ReportSink {
    void (*emit)(void* state, const Report& report);
    void* state;
};
