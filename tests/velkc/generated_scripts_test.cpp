// velkc against velkrc over generated scripts whose output names run from
// short ones to 250..520 bytes, some of them in folders that are missing,
// are files, or are themselves folders: velkc --diagnostics=classic gives
// velkrc's two streams byte for byte; velkc exits 1 exactly when it changes
// no file, and with 0 leaves velkrc's files; a script on which velkrc says
// nothing never fails.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using e2e::Entry;
using e2e::EntryKind;

// The same scripts on every run: mt19937's sequence is fixed by the standard.
constexpr unsigned kSeed = 21;
constexpr int kScripts = 400;

class Generator {
  public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string letters(int length) {
        std::string text;
        for (int i = 0; i < length; ++i)
            text += static_cast<char>('a' + pick(0, 25));
        return text;
    }

    // A bare word after `output`: short, long (250..520 bytes, in one part
    // or behind a folder), or in a place that cannot hold a file.
    std::string name() {
        switch (pick(0, 23)) {
        case 0: return letters(pick(250, 520));
        case 1: return "d/" + letters(pick(248, 518));
        case 2: return letters(pick(120, 250)) + "/" + letters(pick(120, 260));
        case 3: return "nosuch/" + letters(pick(1, 8));
        case 4: return "plain/" + letters(pick(1, 8));
        case 5: return "d";
        case 6:
        case 7:
        case 8: return std::string("k") + static_cast<char>('1' + pick(0, 2)) + ".out";
        case 9:
        case 10: return "d/" + letters(pick(1, 12));
        default: return letters(pick(1, 12)) + ".out";
        }
    }

    std::string text() {
        std::string quoted(1, '"');
        quoted += letters(pick(0, 6));
        quoted += '"';
        return quoted;
    }

    // Mostly sound entries, now and then a duplicate number or a stray word.
    std::string body(int kind) {
        std::string lines;
        const int entries = pick(0, 3);
        for (int i = 0; i < entries; ++i) {
            if (pick(0, 15) == 0) lines += "stray\n";
            switch (kind) {
            case 0: lines += std::to_string(pick(0, 4)) + " " + text() + "\n"; break;
            case 1:
                lines += "mainmenu " + text() + " " + std::to_string(pick(0, 4)) +
                         " begin\nmenuitem " + text() + " 1\nend\n";
                break;
            default:
                lines += "velkcol " + std::to_string(pick(0, 9)) + " " +
                         std::to_string(pick(0, 9)) + "\n";
                break;
            }
        }
        return lines;
    }

    std::string script() {
        static const char* const kKinds[] = {"message", "menu", "color"};
        std::string text = "begin\n";
        const int sections = pick(1, 4);
        for (int s = 0; s < sections; ++s) {
            const int kind = pick(0, 2);
            text += std::string("begin ") + kKinds[kind] + "\noutput " + name() + "\n" +
                    body(kind) + "end " + kKinds[kind] + "\n";
        }
        return text + "end\n";
    }

  private:
    std::mt19937 random_;
};

// The folder every script meets: an existing output, a folder for names to
// lie in, a file where a folder might be.
std::vector<Entry> inputs(const std::string& script) {
    return {{EntryKind::File, "s.rc", script},
            {EntryKind::File, "k1.out", "old k1\n"},
            {EntryKind::File, "k2.out", "old k2\n"},
            {EntryKind::Dir, "d", ""},
            {EntryKind::File, "plain", "a file\n"}};
}

e2e::Outcome run(const std::string& program, std::vector<std::string> args,
                 const std::vector<Entry>& entries) {
    e2e::Run run;
    run.program = program;
    run.args = std::move(args);
    run.inputs = entries;
    return e2e::run_in_fresh_folder(run);
}

// The folder holds exactly the inputs, as they were.
bool unchanged(const e2e::Outcome& outcome, const std::vector<Entry>& entries) {
    size_t files = 0;
    for (const Entry& entry : outcome.entries) {
        if (entry.kind == EntryKind::Dir) continue;
        ++files;
        bool found = false;
        for (const Entry& input : entries)
            found = found || (input.path == entry.path && input.content == entry.content);
        if (!found) return false;
    }
    return files == entries.size() - 1; // all but the folder d
}

bool same_entries(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].path != b[i].path || a[i].content != b[i].content)
            return false;
    return true;
}

TEST(GeneratedScripts, VelkcGivesVelkrcsStreamsAndChangesNothingWhenItFails) {
    Generator generator(kSeed);
    int failed_runs = 0;
    for (int i = 0; i < kScripts; ++i) {
        const std::string script = generator.script();
        SCOPED_TRACE("script " + std::to_string(i) + ":\n" + script);
        const std::vector<Entry> entries = inputs(script);
        const e2e::Outcome velkrc = run("velkrc", {"-c", "s.rc"}, entries);
        const e2e::Outcome classic = run("velkc", {"--diagnostics=classic", "s.rc"}, entries);
        const e2e::Outcome gnu = run("velkc", {"s.rc"}, entries);
        ASSERT_EQ(velkrc.problem + classic.problem + gnu.problem, "");
        EXPECT_EQ(classic.out, velkrc.out);
        EXPECT_EQ(classic.err, velkrc.err);
        EXPECT_EQ(classic.status, gnu.status);
        if (velkrc.err.empty()) {
            EXPECT_EQ(classic.status, 0);
        }
        for (const e2e::Outcome* velkc : {&classic, &gnu}) {
            if (velkc->status == 1) {
                EXPECT_TRUE(unchanged(*velkc, entries));
            } else {
                EXPECT_EQ(velkc->status, 0);
                EXPECT_TRUE(same_entries(velkc->entries, velkrc.entries));
            }
        }
        failed_runs += gnu.status == 1 ? 1 : 0;
        if (HasFailure()) return;
    }
    // Both ways out were taken many times over.
    EXPECT_GT(failed_runs, kScripts / 10);
    EXPECT_LT(failed_runs, kScripts - kScripts / 10);
}

} // namespace
