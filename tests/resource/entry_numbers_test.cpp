/*
 * Checks how record_numbers works back from a loaded file's index to one entry number per record,
 * and which files it refuses because velkrc would not write them. Every image here must pass the
 * loader first: the refusals concern files that are readable but could not be rebuilt from a
 * script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource/resource.h"
#include "tests/resource/file_images.h"
#include "velkdump/entry_numbers.h"

namespace {

struct NumberCase {
    const char* what;
    Bytes bytes;
    // Position is the record in file order, value its number: {2, 0} means record 0 is entry 2 and
    // record 1 is entry 0.
    std::vector<uint16_t> numbers; // empty: refused with `error`
    const char* error;
};

// Each one-letter message record is 4 bytes, so records stand at 0, 4, 8 and 12.
const NumberCase kCases[] = {
    {"last slot zero names the first record", messages({5, 0, 0}, {"ab", "c"}), {2, 0}, ""},
    {"lowest zero slot from 1 when the last is set", messages({0, 0, 4}, {"a", "b"}), {1, 2}, ""},
    {"slot 0 when it is the only zero", messages({0, 4}, {"a", "b"}), {0, 1}, ""},
    {"first record not numbered lowest",
     messages({4, 0, 0, 8, 0, 12}, {"a", "b", "c", "d"}),
     {1, 0, 3, 5},
     ""},
    {"dense", messages({0, 4, 8}, {"a", "b", "c"}), {0, 1, 2}, ""},
    {"one slot",
     messages({0}, {"a"}),
     {},
     "t: 1 slots; velkrc writes at least 2 (a highest number of 1 or more)"},
    {"no records",
     messages({0, 0}, {}),
     {},
     "t: the data area holds no record; velkrc writes no such file"},
    {"two slots share a record",
     messages({0, 4, 4}, {"a", "b"}),
     {},
     "t: slots 1 and 2 point at the same record; velkrc gives every entry a record of its own"},
    {"record nobody points at",
     messages({0, 0}, {"a", "b"}),
     {},
     "t: no slot points at the record at data offset 4; velkrc writes none such"},
    {"first record without a zero slot",
     messages({4, 8}, {"a", "b", "c"}),
     {},
     "t: no slot points at the record at data offset 0; velkrc writes none such"},
};

TEST(RecordNumbers, RebuildEverySlotOrSayWhyNot) {
    for (const NumberCase& c : kCases) {
        const velkrc::LoadResult loaded = velkrc::load_resource("t", c.bytes);
        ASSERT_TRUE(loaded) << c.what;
        std::string error;
        std::vector<uint16_t> numbers;
        const bool ok = record_numbers(*loaded.file, numbers, error);
        // An empty list marks a row that must be refused, so a row expecting success needs at
        // least one number.
        EXPECT_EQ(ok, !c.numbers.empty()) << c.what;
        if (ok) {
            EXPECT_EQ(numbers, c.numbers) << c.what;
        } else {
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
}

// One slot above the limit. The loader takes it, so the refusal comes from record_numbers alone.
TEST(RecordNumbers, SlotCountAboveWhatVelkrcWritesIsRefused) {
    Bytes bytes;
    put_u16(bytes, 100);
    put_u16(bytes, 1);
    put_u16(bytes, 32768);
    // Header of 6 bytes plus 32768 slots of 2 bytes, the slots all zero. The record appended next
    // thus stands at data offset 0, where they all point.
    bytes.resize(6 + 2 * 32768, 0);
    put_message(bytes, "a");
    const velkrc::LoadResult loaded = velkrc::load_resource("t", bytes);
    ASSERT_TRUE(loaded) << loaded.error;
    std::string error;
    std::vector<uint16_t> numbers;
    EXPECT_FALSE(record_numbers(*loaded.file, numbers, error));
    EXPECT_EQ(error,
              "t: 32768 slots; velkrc writes at most 32767 (a highest number of at most 32766)");
}

} // namespace
