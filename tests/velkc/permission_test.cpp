// Outputs that cannot be written for want of permission, which only a user
// without privileges meets (run as root, each program runs as "nobody"): velkc refuses
// them at their name as velkrc refuses them; and a writable target in a
// folder that takes no new file, which velkrc writes where it stands, velkc
// writes too, and only when the script compiled without an error.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/velkc/child.h"
#include "tests/velkc/open_failures.h"

namespace {

namespace fs = std::filesystem;
using velkc_test::read_file;
using velkc_test::write_file;

struct Result {
    int status;
    std::string out;
    std::string err;
};

// The folder's paths with their contents and modes, to see that nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        struct stat st {};
        lstat(entry.path().c_str(), &st);
        entries[entry.path().lexically_relative(dir).string()] =
            std::to_string(st.st_mode) + ":" +
            (entry.is_directory() ? "" : read_file(entry.path()));
    }
    return entries;
}

// Hands the tree to `user`, without following links, so that a program run
// as that user meets the permissions the test set.
void give_tree(const fs::path& dir, uid_t uid, gid_t gid) {
    lchown(dir.c_str(), uid, gid);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        lchown(entry.path().c_str(), uid, gid);
}

class Permission : public velkc_test::InFreshFolder<> {
  protected:
    void SetUp() override {
        if (geteuid() == 0) {
            // Root may write where permissions forbid it: the programs run as nobody.
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || nobody->pw_uid == 0)
                GTEST_SKIP() << "run as root, and there is no user 'nobody' to run the programs as";
            as_uid_ = nobody->pw_uid;
            as_gid_ = nobody->pw_gid;
        }
        ASSERT_NO_FATAL_FAILURE(InFreshFolder::SetUp());
        work_ = dir_ / "work";
        streams_ = dir_ / "streams";
        fs::create_directories(streams_);
        if (as_uid_ != 0) {
            // A copy of each program in the test's folder, which nobody can reach
            // wherever the build lies; the programs are linked statically.
            fs::create_directories(dir_ / "bin");
            for (const char* program : {"velkc", "velkrc"}) {
                std::string problem;
                const std::string path = e2e::program_path(program, problem);
                ASSERT_EQ(problem, "");
                fs::copy_file(path, dir_ / "bin" / program);
            }
        }
    }

    void TearDown() override {
        // Give the folders back their permissions, so that they can be removed.
        if (!dir_.empty())
            for (const auto& entry : fs::recursive_directory_iterator(dir_))
                if (entry.is_directory()) chmod(entry.path().c_str(), 0755);
        InFreshFolder::TearDown();
    }

    // `program` (velkrc or velkc) with `args` in the work folder.
    Result run(const std::string& program, const std::vector<std::string>& args) {
        std::string problem;
        const std::string path =
            as_uid_ != 0 ? (dir_ / "bin" / program).string() : e2e::program_path(program, problem);
        EXPECT_EQ(problem, "");
        if (as_uid_ != 0) give_tree(dir_, as_uid_, as_gid_);
        const std::string out = (streams_ / "out").string();
        const std::string err = (streams_ / "err").string();
        const pid_t pid = fork();
        if (pid == 0) {
            const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (as_uid_ != 0 &&
                (setgroups(0, nullptr) != 0 || setgid(as_gid_) != 0 || setuid(as_uid_) != 0))
                _exit(125);
            if (chdir(work_.c_str()) != 0 || dup2(out_fd, 1) != 1 || dup2(err_fd, 2) != 2)
                _exit(126);
            std::vector<char*> argv{const_cast<char*>(path.c_str())};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
        const int status = velkc_test::exit_code(velkc_test::wait_for(pid));
        return Result{status, read_file(out), read_file(err)};
    }

    fs::path work_;
    fs::path streams_;
    uid_t as_uid_ = 0; // the user the programs run as, when the test runs as root
    gid_t as_gid_ = 0;
};

struct Refused {
    const char* what;
    const char* name;
    const char* folder; // made read-only and searchable, or nullptr
    const char* file;   // made read-only, or nullptr
};

const Refused kRefused[] = {
    {"a target that cannot be written", "ro.col", nullptr, "ro.col"},
    {"a new target in a folder that cannot be written", "rodir/new.col", "rodir", nullptr},
};

TEST_F(Permission, AnOutputThatCannotBeWrittenIsRefusedAtItsNameInEverySection) {
    for (const Refused& refused : kRefused) {
        open_failures::Failure failure{refused.what, refused.name, {},   "Permission denied",
                                       true,         {},           false};
        for (int at = 0; at < 3; ++at) {
            SCOPED_TRACE(std::string(refused.what) + ", section " + std::to_string(at + 1));
            fs::remove_all(work_);
            fs::create_directories(work_ / "rodir");
            write_file(work_ / "s.rc", open_failures::script(failure, at));
            if (refused.file != nullptr) {
                write_file(work_ / refused.file, "old\n");
                chmod((work_ / refused.file).c_str(), 0444);
            }
            chmod((work_ / "rodir").c_str(), 0555);
            const auto before = snapshot(work_);
            const std::string classic = "Can't open " + failure.name + "\n";
            const std::string gnu = "s.rc:" + std::to_string(open_failures::name_line(at)) +
                                    ":8: error: cannot create the output file '" + failure.name +
                                    "': Permission denied\noutput " + failure.name + "\n       ^" +
                                    std::string(failure.name.size() - 1, '~') + "\n";

            const Result velkc_classic = run("velkc", {"--diagnostics=classic", "s.rc"});
            EXPECT_EQ(velkc_classic.status, 1);
            EXPECT_EQ(velkc_classic.err, classic);
            const Result velkc_gnu = run("velkc", {"s.rc"});
            EXPECT_EQ(velkc_gnu.status, 1);
            EXPECT_EQ(velkc_gnu.err, gnu);
            const Result check = run("velkc", {"--check", "s.rc"});
            EXPECT_EQ(check.status, 1);
            EXPECT_EQ(check.err, gnu);
            const Result listing = run("velkc", {"--list-outputs", "s.rc"});
            EXPECT_EQ(listing.status, 0);
            // Every output but the refused one: the sections behind it are read on.
            std::string listed;
            for (int i = 0; i < 3; ++i)
                if (i != at) listed += std::string(open_failures::kOthers[i]) + "\n";
            EXPECT_EQ(listing.out, listed);
            EXPECT_EQ(listing.err, gnu);
            EXPECT_EQ(snapshot(work_), before);

            const Result velkrc = run("velkrc", {"-c", "s.rc"});
            EXPECT_EQ(velkrc.status, 0);
            EXPECT_EQ(velkrc.err, classic);
        }
    }
}

TEST_F(Permission, AWritableTargetInAFolderThatTakesNoNewFileIsWrittenWhereItStands) {
    fs::create_directories(work_ / "rodir");
    const std::string good = "begin\nbegin color\noutput rodir/w.col\nvelkcol 1 2\nend color\n"
                             "begin color\noutput k1.col\nend color\nend\n";
    // The second section's error comes after the first section is finished.
    const std::string broken = "begin\nbegin color\noutput rodir/w.col\nvelkcol 1 2\nend color\n"
                               "begin color\noutput k1.col\nvelkcol 1\nend color\nend\n";
    write_file(work_ / "good.rc", good);
    write_file(work_ / "broken.rc", broken);
    write_file(work_ / "rodir/w.col", "old w\n");
    chmod((work_ / "rodir").c_str(), 0555);
    const auto before = snapshot(work_);

    const Result failed = run("velkc", {"broken.rc"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(snapshot(work_), before);

    const Result velkrc = run("velkrc", {"-c", "good.rc"});
    EXPECT_EQ(velkrc.status, 0);
    EXPECT_EQ(velkrc.err, "");
    const std::string expected = read_file(work_ / "rodir/w.col");
    // The header 100, 3, no color, one velkcol, then the record 1, 2.
    EXPECT_EQ(expected, std::string("\x64\0\x03\0\0\0\x01\0\x01\0\x02\0", 12));
    chmod((work_ / "rodir").c_str(), 0755);
    write_file(work_ / "rodir/w.col", "old w\n");
    fs::remove(work_ / "k1.col");
    chmod((work_ / "rodir").c_str(), 0555);

    const Result velkc = run("velkc", {"good.rc"});
    EXPECT_EQ(velkc.status, 0);
    EXPECT_EQ(velkc.err, "");
    EXPECT_EQ(read_file(work_ / "rodir/w.col"), expected);
    EXPECT_EQ(snapshot(work_).size(), before.size() + 1); // k1.col beside, no temporary name
}

} // namespace
