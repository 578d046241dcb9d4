/*
 * Feeds framed input to the server through one memory file, collects its output in another and
 * splits that into message bodies; a failed step aborts the process.
 */
#include "tests/fuzz/lsp_session.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#include "velkls/rpc/frame.h"
#include "velkls/server.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "lsp_session: %s\n", what);
    std::abort();
}

std::FILE* quiet() {
    // Opened once and kept, so repeated runs do not use up descriptors.
    static std::FILE* null = std::fopen("/dev/null", "w");
    return null;
}

} // namespace

std::string framed(const std::string& body) {
    return frame_message(body);
}

std::vector<std::string> serve_frames(const std::string& input, int& status) {
    const int in = memfd_create("lsp-in", MFD_CLOEXEC);
    const int out = memfd_create("lsp-out", MFD_CLOEXEC);
    if (in < 0 || out < 0) broken("cannot make the in-memory files");
    // Writing leaves the file position at the end; the seek puts it back to the first byte.
    if (!write_all(in, input) || lseek(in, 0, SEEK_SET) != 0) broken("cannot write the input");
    status = run_server(in, out, quiet());
    std::string written;
    char buffer[65536];
    // Reads at the count of bytes gathered so far, so the position left by the server's writes
    // does not matter.
    for (ssize_t n; (n = pread(out, buffer, sizeof buffer, static_cast<off_t>(written.size()))) > 0;)
        written.append(buffer, static_cast<size_t>(n));
    close(in);
    close(out);
    FrameSource source = frame_source_bytes(written.data(), written.size());
    std::vector<std::string> bodies;
    std::string body, fault;
    FrameStatus s;
    while ((s = read_frame(source, body, fault)) == FrameStatus::Frame)
        bodies.push_back(body);
    // Any status but Frame ends the loop, and only End passes: a skipped or cut message aborts.
    if (s != FrameStatus::End) broken("the server's output is not framed");
    return bodies;
}
