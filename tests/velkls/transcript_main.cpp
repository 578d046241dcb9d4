// Runs one transcript file against the built velkls: velkls_transcript PROGRAM FILE.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/velkls/run_server.h"
#include "tests/velkls/transcript.h"

// Exits with 2 when the test could not be run (wrong usage, unreadable or malformed transcript), 1
// when velkls behaved differently from the transcript, and 0 when all matched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velkls_transcript PROGRAM TRANSCRIPT\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Transcript t;
    std::string problem;
    // A file that could not be opened is never parsed, so `problem` is still empty and the report
    // says "cannot read".
    if (!in || !parse_transcript(text.str(), t, problem)) {
        std::fprintf(stderr, "%s: %s\n", argv[2],
                     problem.empty() ? "cannot read" : problem.c_str());
        return 2;
    }
    const ServerRun run = run_velkls(argv[1], t.input);
    int failures = 0;
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "FAIL: %s\n", what.c_str());
        ++failures;
    };
    std::vector<std::string> bodies;
    // Goes on after a framing fault, so the bodies split before it are still compared.
    if (!split_frames(run.out, bodies)) fail("the output is not a sequence of framed messages");
    // Runs to the longer of the two lists, so that surplus and missing messages are both reported:
    // with 2 bodies and 3 replies, message 3 is missing.
    for (size_t i = 0; i < std::max(bodies.size(), t.replies.size()); ++i) {
        if (i >= t.replies.size()) {
            fail("an extra message: " + bodies[i].substr(0, 400));
            continue;
        }
        if (i >= bodies.size()) {
            fail("missing message " + std::to_string(i + 1) + ": " + t.replies[i].dump());
            continue;
        }
        // Parsed without exceptions, so a body that is not JSON does not end the run here.
        const nlohmann::json actual = nlohmann::json::parse(bodies[i], nullptr, false);
        std::string where;
        if (!holds(actual, t.replies[i], where))
            fail("message " + std::to_string(i + 1) + where + "\n  got " +
                 bodies[i].substr(0, 2000));
    }
    if (run.status != t.status)
        fail("exit status " + std::to_string(run.status) + ", not " + std::to_string(t.status));
    if (run.err != t.err) fail("standard error is \"" + run.err + "\", not \"" + t.err + "\"");
    if (!run.folder_empty) fail("a file was created in the working folder");
    return failures == 0 ? 0 : 1;
}
