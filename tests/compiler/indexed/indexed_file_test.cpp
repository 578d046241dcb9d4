#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "compiler/indexed_file.h"
#include "script/report.h"
#include "script/symbol.h"
#include "tests/compiler/indexed/indexed_fixture.h"

namespace {

// An entry is a bare number here; anything else ends the section.
int16_t scan_number(SourceFile& src) {
    Symbol sym;
    if (get_symbol(src, sym) != 0 || sym.type != SymbolType::NUM) return -1;
    return sym.value;
}

// Opens out.msg and runs the counting pass over `script`.
class IndexedFileTest : public IndexedTest {
  protected:
    int16_t open_and_count(const std::string& script, int16_t start = 0) {
        open_script(script);
        EXPECT_EQ(open_indexed_file(src(), path("out.msg").c_str(), file()), 0);
        return count_entries(src(), file(), scan_number, start);
    }

    // The next symbol's text, to see where the source stands.
    std::string next_text() {
        Symbol sym;
        EXPECT_EQ(get_symbol(src(), sym), 0);
        return sym.text;
    }
};

TEST_F(IndexedFileTest, OutputThatCannotBeCreated) {
    ASSERT_EQ(mkdir(path("out.msg").c_str(), 0755), 0);
    EXPECT_EQ(open_indexed_file(src(), path("out.msg").c_str(), file()), 1);
    EXPECT_EQ(err_text(), "Can't open " + path("out.msg") + "\n");
    EXPECT_FALSE(is_open(file().output_file));
    EXPECT_FALSE(is_open(file().data_file));
}

// The output file is already created when the temporary one fails; it is closed empty.
TEST_F(IndexedFileTest, TemporaryFileThatCannotBeCreated) {
    ASSERT_EQ(setenv("TMPDIR", path("missing").c_str(), 1), 0);
    const ErrorCount errors = open_indexed_file(src(), path("out.msg").c_str(), file());
    unsetenv("TMPDIR");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(err_text(), "Can't open temporary data file\n");
    EXPECT_FALSE(is_open(file().output_file));
    EXPECT_FALSE(is_open(file().data_file));
    EXPECT_EQ(disk_bytes("out.msg"), "");
}

TEST_F(IndexedFileTest, CountingPassRewindsAndWritesTheEmptyIndex) {
    EXPECT_EQ(open_and_count("\n3\n1 end tail"), 3);
    EXPECT_EQ(src().line, 1);
    EXPECT_EQ(next_text(), "3"); // the writing pass starts with the first entry again
    EXPECT_EQ(close_indexed_file(file()), 0);
    EXPECT_EQ(disk_bytes("out.msg"), std::string(6, '\0') + words({0, 0, 0, 0}));
}

// Without a number above the start value nothing is written and the source
// stays where the pass stopped.
TEST_F(IndexedFileTest, FailedCountingPassDoesNotRewind) {
    EXPECT_EQ(open_and_count("0 end tail"), -1);
    EXPECT_EQ(next_text(), "tail");
    EXPECT_EQ(close_indexed_file(file()), 0);
    EXPECT_EQ(disk_bytes("out.msg"), "");
}

// Menus count from -1: a section whose only number is 0 succeeds with one slot.
TEST_F(IndexedFileTest, StartValueMinusOneCountsZero) {
    EXPECT_EQ(open_and_count("0 end", -1), 0);
    EXPECT_EQ(close_indexed_file(file()), 0);
    EXPECT_EQ(disk_bytes("out.msg"), std::string(8, '\0'));
}

TEST_F(IndexedFileTest, HighestNumberWithoutRoomForItsSlotIsRejected) {
    EXPECT_EQ(open_and_count("5\n32767\n7 end tail"), -1);
    EXPECT_EQ(err_text(), "Index number 32767 too high on line 3\n");
    EXPECT_EQ(next_text(), "tail");
    EXPECT_EQ(close_indexed_file(file()), 0);
    EXPECT_EQ(disk_bytes("out.msg"), "");
}

TEST_F(IndexedFileTest, LargestHighestNumberFillsTheIndex) {
    EXPECT_EQ(open_and_count("32766 end"), 32766);
    write_index_header(file(), velkrc::format::FileKind::message, 32766);
    EXPECT_EQ(claim_slot(file(), 32766, 0, ReportId::MESSAGE_DUPLICATED, src()),
              SlotClaim::CLAIMED);
    EXPECT_EQ(finish_indexed_file(file()), 0);
    const std::string bytes = disk_bytes("out.msg");
    ASSERT_EQ(bytes.size(), 6u + 2u * 32767u);
    EXPECT_EQ(bytes.substr(0, 6), words({100, 1, 32767}));
}

// The first entry's slot holds 0 like an unused one, and still counts as taken.
TEST_F(IndexedFileTest, DuplicateOfTheFirstEntryClosesBothFiles) {
    EXPECT_EQ(open_and_count("2 1 end"), 2);
    write_index_header(file(), velkrc::format::FileKind::message, 2);
    EXPECT_EQ(claim_slot(file(), 2, 0, ReportId::MESSAGE_DUPLICATED, src()), SlotClaim::CLAIMED);
    write_data(file(), "abcd", 4);
    EXPECT_EQ(claim_slot(file(), 1, 4, ReportId::MESSAGE_DUPLICATED, src()), SlotClaim::CLAIMED);
    write_data(file(), "ef", 2);
    EXPECT_EQ(claim_slot(file(), 2, 6, ReportId::MESSAGE_DUPLICATED, src()), SlotClaim::DUPLICATE);
    EXPECT_EQ(err_text(), "message number duplicated on line 1\n");
    EXPECT_EQ(file().write_errors, 0);
    EXPECT_FALSE(is_open(file().output_file));
    EXPECT_FALSE(is_open(file().data_file));
    EXPECT_EQ(disk_bytes("out.msg"), words({100, 1, 3, 0, 4, 0}));
}

// A number without a slot writes nothing, leaves both files open and the
// other slots free.
TEST_F(IndexedFileTest, NumbersOutsideTheIndexAreRefused) {
    EXPECT_EQ(open_and_count("\n\n3 end"), 3);
    write_index_header(file(), velkrc::format::FileKind::message, 3);
    const int16_t outside[] = {4, -1, 32767, -32768};
    std::string expected_err;
    for (int16_t number : outside) {
        EXPECT_EQ(claim_slot(file(), number, 0, ReportId::MESSAGE_DUPLICATED, src()),
                  SlotClaim::OUT_OF_RANGE);
        expected_err += "Index number " + std::to_string(number) + " out of range on line 1\n";
    }
    EXPECT_EQ(err_text(), expected_err);
    EXPECT_TRUE(is_open(file().output_file));
    EXPECT_EQ(claim_slot(file(), 3, 0, ReportId::MESSAGE_DUPLICATED, src()), SlotClaim::CLAIMED);
    write_data(file(), "z", 1);
    EXPECT_EQ(finish_indexed_file(file()), 0);
    EXPECT_EQ(disk_bytes("out.msg"), words({100, 1, 4, 0, 0, 0, 0}) + "z");
}

// A record may begin at 65,535 but not at 65,536, where next_offset has wrapped to 0.
TEST_F(IndexedFileTest, RecordStartBeyondTheDataAreaIsRefused) {
    EXPECT_EQ(open_and_count("1\nend"), 1);
    write_index_header(file(), velkrc::format::FileKind::message, 1);
    const std::string block(65535, 'x');
    write_data(file(), block.data(), block.size());
    EXPECT_EQ(check_record_start(file(), src()), 0);
    EXPECT_EQ(file().next_offset, 65535);
    write_data_u8(file(), 'y');
    EXPECT_EQ(file().next_offset, 0);
    EXPECT_EQ(check_record_start(file(), src()), 1);
    EXPECT_EQ(err_text(), "Data area of " + path("out.msg") + " full on line 1\n");
    EXPECT_FALSE(is_open(file().output_file));
    EXPECT_FALSE(is_open(file().data_file));
    EXPECT_EQ(disk_bytes("out.msg"), words({100, 1, 2, 0, 0}));
}

// A discarded record is left out of the data area although its bytes were
// written, and a patch lands inside the record kept.
TEST_F(IndexedFileTest, DiscardedDataIsNotAppended) {
    EXPECT_EQ(open_and_count("1 end"), 1);
    write_index_header(file(), velkrc::format::FileKind::message, 1);
    write_data(file(), "keep", 4);
    write_data(file(), "dropped", 7);
    discard_data(file(), 4);
    EXPECT_EQ(file().next_offset, 4);
    write_data(file(), "AB", 2);
    patch_data_u8(file(), 1, 'E');
    write_data_u8(file(), '!');
    EXPECT_EQ(finish_indexed_file(file()), 0);
    EXPECT_EQ(disk_bytes("out.msg"), words({100, 1, 2, 0, 0}) + "kEepAB!");
}

TEST_F(IndexedFileTest, AppendCopiesDataAreasOfEverySize) {
    for (size_t size : {0u, 1u, 511u, 512u, 513u, 1024u, 1025u, 40000u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(open_and_count("1 end"), 1);
        write_index_header(file(), velkrc::format::FileKind::message, 1);
        std::string data(size, '\0');
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>('a' + i % 23);
        write_data(file(), data.data(), data.size());
        EXPECT_EQ(finish_indexed_file(file()), 0);
        EXPECT_EQ(disk_bytes("out.msg"), words({100, 1, 2, 0, 0}) + data);
    }
}

// An output file that takes no bytes is reported once, whichever way the
// section closes it, and nothing is reported when nothing was written.
TEST_F(IndexedFileTest, FailedWritesAreReportedAtTheClose) {
    open_script("1 1 end");
    const auto open_full = [&] {
        ASSERT_EQ(open_indexed_file(src(), "/dev/full", file()), 0);
        rewind_source(src(), SourceMark{0, 1, 0});
    };
    open_full();
    ASSERT_EQ(count_entries(src(), file(), scan_number, 0), 1);
    write_index_header(file(), velkrc::format::FileKind::message, 1);
    EXPECT_EQ(finish_indexed_file(file()), 1);
    EXPECT_EQ(err_text(), "Can't write /dev/full\n");

    open_full();
    ASSERT_EQ(count_entries(src(), file(), scan_number, 0), 1);
    write_index_header(file(), velkrc::format::FileKind::message, 1);
    EXPECT_EQ(claim_slot(file(), 1, 0, ReportId::MESSAGE_DUPLICATED, src()), SlotClaim::CLAIMED);
    EXPECT_EQ(claim_slot(file(), 1, 0, ReportId::MESSAGE_DUPLICATED, src()), SlotClaim::DUPLICATE);
    EXPECT_EQ(file().write_errors, 1);
    EXPECT_EQ(close_indexed_file(file()), 0); // closed already: nothing more to report

    open_full();
    EXPECT_EQ(close_indexed_file(file()), 0);
    EXPECT_EQ(err_text(), "Can't write /dev/full\n"
                          "message number duplicated on line 1\n"
                          "Can't write /dev/full\n");
}

// A temporary data file that takes no bytes (the disk full device in its
// place) counts one error at the section's end and writes no data area.
TEST_F(IndexedFileTest, DataFileThatCannotBeWrittenCountsItsError) {
    EXPECT_EQ(open_and_count("1 end"), 1);
    close_file(file().data_file);
    const int full = open("/dev/full", O_RDWR);
    ASSERT_GE(full, 0);
    adopt_binary_file(file().data_file, full);
    write_index_header(file(), velkrc::format::FileKind::message, 1);
    ASSERT_EQ(check_record_start(file(), src()), 0);
    write_data(file(), "abc", 3);
    EXPECT_EQ(finish_indexed_file(file()), 1);
    EXPECT_EQ(err_text(), "Can't write temporary data file\n");
    EXPECT_FALSE(is_open(file().data_file));
    EXPECT_FALSE(is_open(file().output_file));
}

} // namespace
