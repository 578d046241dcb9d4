#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "compiler/binary_file.h"

namespace {

// The file layer keeps two 32 KiB windows of a file in memory, each starting
// at a multiple of its size; the cases below write and read at the edges of
// the windows, so their size is written out here rather than taken from the
// code under test.
constexpr int64_t kWindow = 32768;
static_assert(kBinaryFileWindow == kWindow, "the edge cases below sit at the window's edges");

// A fresh folder for the files of one test and a file record to use in it.
class BinaryFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velk-binary-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }

    void TearDown() override {
        if (is_open(file())) close_file(file());
        const std::string command = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    BinaryFile& file() { return *file_; }

    std::string disk_bytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string read_at(int64_t position, size_t count) {
        std::string bytes(count, '\0');
        seek_file(file(), position);
        bytes.resize(read_bytes(file(), bytes.data(), count));
        return bytes;
    }

    int entries_in_dir() const {
        int count = 0;
        DIR* d = opendir(dir_.c_str());
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++count;
        closedir(d);
        return count;
    }

    std::string dir_;

  private:
    std::unique_ptr<BinaryFile> file_ = std::make_unique<BinaryFile>();
};

// Bytes that differ from their neighbours, so a misplaced copy shows.
std::string pattern_bytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

TEST_F(BinaryFileTest, CreateEmptiesAnExistingFile) {
    { std::ofstream(path("out.bin"), std::ios::binary) << "old contents"; }
    ASSERT_TRUE(create_binary_file(file(), path("out.bin").c_str()));
    EXPECT_EQ(file_size(file()), 0);
    EXPECT_TRUE(close_file(file()));
    EXPECT_EQ(disk_bytes("out.bin"), "");
}

TEST_F(BinaryFileTest, CreateFailsOnADirectory) {
    EXPECT_FALSE(create_binary_file(file(), dir_.c_str()));
    EXPECT_FALSE(is_open(file()));
}

TEST_F(BinaryFileTest, LittleEndianWordsAndBytes) {
    ASSERT_TRUE(create_binary_file(file(), path("out.bin").c_str()));
    write_u16le(file(), 0x1234);
    write_u8(file(), 0xAB);
    write_u16le(file(), 65535);
    EXPECT_TRUE(close_file(file()));
    EXPECT_EQ(disk_bytes("out.bin"), std::string("\x34\x12\xAB\xFF\xFF", 5));
}

// Writes that span several windows, then seeks back and reads them through
// windows loaded from disk.
TEST_F(BinaryFileTest, WritesAcrossWindowsReadBack) {
    const std::string bytes = pattern_bytes(3 * kWindow + 123);
    ASSERT_TRUE(create_binary_file(file(), path("out.bin").c_str()));
    write_bytes(file(), bytes.data(), bytes.size());
    EXPECT_EQ(tell_file(file()), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(file_size(file()), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(read_at(0, bytes.size()), bytes);
    EXPECT_EQ(read_at(65533, 10), bytes.substr(65533, 10));
    // A read that asks for more than the file holds stops at its end.
    EXPECT_EQ(read_at(static_cast<int64_t>(bytes.size()) - 5, 100), bytes.substr(bytes.size() - 5));
    EXPECT_EQ(read_at(static_cast<int64_t>(bytes.size()), 1), "");
    EXPECT_TRUE(close_file(file()));
    EXPECT_EQ(disk_bytes("out.bin"), bytes);
}

// Small writes that end exactly at the window's end, cross it, and go back into it.
TEST_F(BinaryFileTest, SmallWritesAroundTheWindowsEnd) {
    const std::string bytes = pattern_bytes(kWindow + 40);
    ASSERT_TRUE(create_binary_file(file(), path("out.bin").c_str()));
    const size_t first = kWindow - 7;
    write_bytes(file(), bytes.data(), first);
    write_bytes(file(), bytes.data() + first, 7); // ends at the window's last byte
    write_bytes(file(), bytes.data() + kWindow, 3);
    write_bytes(file(), bytes.data() + kWindow + 3, 37);
    seek_file(file(), kWindow - 2);
    write_bytes(file(), "xyzw", 4); // back across the boundary
    std::string want = bytes;
    want.replace(kWindow - 2, 4, "xyzw");
    EXPECT_EQ(file_size(file()), static_cast<int64_t>(want.size()));
    write_bytes(file(), "", 0);
    EXPECT_EQ(read_at(0, want.size()), want);
    EXPECT_TRUE(close_file(file()));
    EXPECT_EQ(disk_bytes("out.bin"), want);
}

// Slots written in place: a seek inside the window, one behind it, and one
// back into a region that has already gone to disk keep every other byte.
TEST_F(BinaryFileTest, SeeksWithinAndBehindTheWindowPatchInPlace) {
    std::string expected = pattern_bytes(200000);
    ASSERT_TRUE(create_binary_file(file(), path("out.bin").c_str()));
    write_bytes(file(), expected.data(), expected.size());

    const struct {
        int64_t at;
        const char* bytes;
    } patches[] = {
        {199990, "in"},        // inside the current window
        {10, "front"},         // far behind it, already on disk
        {kWindow - 2, "edge"}, // across the end of the window the seek made
        {150000, "mid"},       // beyond that window, loaded again from disk
        {12, "R"},             // back where a window was written back
    };
    for (const auto& patch : patches) {
        seek_file(file(), patch.at);
        const std::string text = patch.bytes;
        write_bytes(file(), text.data(), text.size());
        expected.replace(static_cast<size_t>(patch.at), text.size(), text);
    }
    EXPECT_EQ(file_size(file()), 200000);
    EXPECT_EQ(read_at(0, expected.size()), expected);
    EXPECT_TRUE(close_file(file()));
    EXPECT_EQ(disk_bytes("out.bin"), expected);
}

// Records written by turns to two regions far apart, as color and velkcol
// records are: each region keeps a window, and each window moves on at its
// region's own pace, the records crossing window edges at other offsets.
TEST_F(BinaryFileTest, TwoRegionsWrittenByTurns) {
    const int records = 20000;
    const int64_t second = 8 + 10 * int64_t{records};
    std::string expected(static_cast<size_t>(second + 4 * records), '\0');
    ASSERT_TRUE(create_binary_file(file(), path("out.bin").c_str()));
    for (int i = 0; i < records; ++i) {
        const std::string a = pattern_bytes(10 + static_cast<size_t>(i % 7)).substr(i % 7, 10);
        const std::string b = pattern_bytes(4 + static_cast<size_t>(i % 5)).substr(i % 5, 4);
        seek_file(file(), 8 + 10 * int64_t{i});
        write_bytes(file(), a.data(), a.size());
        seek_file(file(), second + 4 * int64_t{i});
        write_bytes(file(), b.data(), b.size());
        expected.replace(static_cast<size_t>(8 + 10 * i), 10, a);
        expected.replace(static_cast<size_t>(second + 4 * i), 4, b);
    }
    seek_file(file(), 0);
    write_bytes(file(), "head0123", 8);
    expected.replace(0, 8, "head0123");
    EXPECT_EQ(file_size(file()), static_cast<int64_t>(expected.size()));
    EXPECT_EQ(read_at(0, expected.size()), expected);
    EXPECT_TRUE(close_file(file()));
    EXPECT_EQ(disk_bytes("out.bin"), expected);
}

// A write behind the end leaves a gap that reads as zeros, whether it lies in
// the window or was left on disk when the window moved.
TEST_F(BinaryFileTest, GapsReadAsZeros) {
    ASSERT_TRUE(create_binary_file(file(), path("out.bin").c_str()));
    write_bytes(file(), "ab", 2);
    seek_file(file(), 100);
    write_u8(file(), 'c');
    seek_file(file(), 3 * kWindow);
    write_u8(file(), 'd');
    std::string expected(3 * kWindow + 1, '\0');
    expected[0] = 'a';
    expected[1] = 'b';
    expected[100] = 'c';
    expected[3 * kWindow] = 'd';
    EXPECT_EQ(file_size(file()), static_cast<int64_t>(expected.size()));
    EXPECT_EQ(read_at(0, expected.size()), expected);
    seek_file_end(file());
    EXPECT_EQ(tell_file(file()), static_cast<int64_t>(expected.size()));
    EXPECT_TRUE(close_file(file()));
    EXPECT_EQ(disk_bytes("out.bin"), expected);
}

// Reading a region that is on disk but not in the window, after a flush.
TEST_F(BinaryFileTest, ReadsAnExistingRegionAfterFlush) {
    const std::string bytes = pattern_bytes(150000);
    ASSERT_TRUE(create_binary_file(file(), path("out.bin").c_str()));
    write_bytes(file(), bytes.data(), bytes.size());
    EXPECT_TRUE(flush_file(file()));
    EXPECT_EQ(disk_bytes("out.bin"), bytes);
    EXPECT_EQ(read_at(1000, 512), bytes.substr(1000, 512));
    EXPECT_EQ(read_at(140000, 20000), bytes.substr(140000));
    EXPECT_TRUE(close_file(file()));
}

TEST_F(BinaryFileTest, FailedWriteIsLatchedUntilClose) {
    ASSERT_TRUE(create_binary_file(file(), "/dev/full"));
    write_bytes(file(), "abc", 3);
    EXPECT_FALSE(file().failed); // still in the window
    EXPECT_FALSE(flush_file(file()));
    write_u8(file(), 'x');
    EXPECT_FALSE(flush_file(file())); // stays failed, later writes or not
    EXPECT_FALSE(close_file(file()));
    EXPECT_FALSE(is_open(file()));
}

TEST_F(BinaryFileTest, FailedWriteShowsAtCloseWithoutFlush) {
    ASSERT_TRUE(create_binary_file(file(), "/dev/full"));
    write_u16le(file(), 100);
    EXPECT_FALSE(close_file(file()));
}

TEST_F(BinaryFileTest, TempFileIsPrivateAndGoneWhenClosed) {
    ASSERT_EQ(setenv("TMPDIR", dir_.c_str(), 1), 0);
    const bool created = create_temp_file(file());
    unsetenv("TMPDIR");
    ASSERT_TRUE(created);
    EXPECT_EQ(entries_in_dir(), 0); // no name in the folder, not even while open
    const std::string bytes = pattern_bytes(70000);
    write_bytes(file(), bytes.data(), bytes.size());
    EXPECT_TRUE(flush_file(file()));
    EXPECT_EQ(read_at(0, bytes.size()), bytes);
    EXPECT_TRUE(close_file(file()));
    EXPECT_EQ(entries_in_dir(), 0);
}

TEST_F(BinaryFileTest, TempFileFailsInAMissingFolder) {
    ASSERT_EQ(setenv("TMPDIR", path("missing").c_str(), 1), 0);
    const bool created = create_temp_file(file());
    unsetenv("TMPDIR");
    EXPECT_FALSE(created);
    EXPECT_FALSE(is_open(file()));
}

// Three windows written through a descriptor that cannot be read: the first
// window, pushed out by the third, cannot be loaded again, and reading there
// hands out nothing rather than zeros.
TEST_F(BinaryFileTest, WindowThatCannotBeReadHandsOutNothing) {
    const int fd = open(path("out.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    adopt_binary_file(file(), fd);
    const std::string bytes = pattern_bytes(3 * kWindow);
    write_bytes(file(), bytes.data(), bytes.size());
    EXPECT_EQ(read_at(0, 10), "");
    EXPECT_TRUE(file().failed);
    BinaryFile other{};
    adopt_binary_file(other, -1);
    seek_file(file(), 0);
    EXPECT_EQ(copy_bytes(other, file(), 10), 0u);
}

// A file cut short behind the layer's back: reading and copying stop where
// the disk now ends instead of waiting for the bytes the layer expected.
TEST_F(BinaryFileTest, FileTruncatedUnderTheReaderDoesNotLoop) {
    alarm(20); // a read that loops ends the test program
    ASSERT_TRUE(create_binary_file(file(), path("out.bin").c_str()));
    const std::string bytes = pattern_bytes(3 * kWindow);
    write_bytes(file(), bytes.data(), bytes.size());
    ASSERT_TRUE(flush_file(file()));
    ASSERT_EQ(ftruncate(file().fd, 100), 0);
    EXPECT_EQ(read_at(0, bytes.size()), bytes.substr(0, 100));
    BinaryFile copy{};
    ASSERT_TRUE(create_binary_file(copy, path("copy.bin").c_str()));
    seek_file(file(), 0);
    EXPECT_EQ(copy_bytes(copy, file(), bytes.size()), 100u);
    EXPECT_TRUE(close_file(copy));
    alarm(0);
    EXPECT_EQ(disk_bytes("copy.bin"), bytes.substr(0, 100));
}

} // namespace
