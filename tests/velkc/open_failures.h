#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

// The outputs that velkrc's open refuses, each set up in a folder by a few
// entries, and a script of three color sections whose section `at` names the
// refused output while the others name k1.col, k2.col and k3.col. Each
// section is `begin color`, `output NAME`, `end color`, so a refused name
// ends the script: the section gives up behind its name, and the `end` read
// next is taken for the script's own.
namespace open_failures {

struct Failure {
    const char* what;
    std::string name;                 // as the script names it (lower case)
    std::vector<e2e::Entry> entries;  // what the folder holds beside the script
    const char* reason;               // strerror's words for it
    bool velkrc_too;                  // velkrc can meet it (not only through -o)
    std::vector<std::string> options; // velkc's, before the script
    bool missing_folder;              // a listing lets it pass
};

inline std::vector<Failure> failures() {
    using e2e::Entry;
    using e2e::EntryKind;
    // Nested folders that leave too little room for a name of 250 bytes.
    std::string deep;
    for (int i = 0; i < 20; ++i)
        deep += (i == 0 ? "" : "/") + std::string(200, static_cast<char>('a' + i));
    return {
        {"a name longer than its folder allows",
         std::string(256, 'n'),
         {},
         "File name too long",
         true,
         {},
         false},
        {"a folder that does not exist",
         "nosuch/x.col",
         {},
         "No such file or directory",
         true,
         {},
         true},
        {"a file where a folder should be",
         "plain/x.col",
         {{EntryKind::File, "plain", "x\n"}},
         "Not a directory",
         true,
         {},
         false},
        {"a target that is a folder",
         "d.col",
         {{EntryKind::Dir, "d.col", ""}},
         "Is a directory",
         true,
         {},
         false},
        {"a link that leads into a missing folder",
         "l.col",
         {{EntryKind::Symlink, "l.col", "gone/l.col"}},
         "No such file or directory",
         true,
         {},
         true},
        {"a path too long",
         std::string(250, 'p'),
         {{EntryKind::Dir, deep, ""}},
         "File name too long",
         false,
         {"-o", deep},
         false},
    };
}

// Those that a script alone brings about, with no -o.
inline std::vector<Failure> script_failures() {
    std::vector<Failure> chosen;
    for (const Failure& failure : failures())
        if (failure.options.empty()) chosen.push_back(failure);
    return chosen;
}

inline void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.what;
}

inline const char* const kOthers[] = {"k1.col", "k2.col", "k3.col"};

// The old content of k1.col, which exists before every run.
inline const char kOldK1[] = "old k1\n";

inline std::string script(const Failure& failure, int at) {
    std::string text = "begin\n";
    for (int i = 0; i < 3; ++i)
        text += "begin color\noutput " + (i == at ? failure.name : std::string(kOthers[i])) +
                "\nend color\n";
    return text + "end\n";
}

// The line of section `at`'s output name: the frame's `begin` is line 1.
inline int name_line(int at) {
    return 3 + 3 * at;
}

} // namespace open_failures
