#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "script/byte_scan.h"

// The search for stop bytes finds the first stop at every offset within and
// across its 16-byte blocks, whichever of the stops it is, and passes over
// bytes that differ from a stop by one bit.

namespace {

int32_t wide_or_bytewise(const uint8_t* p) {
    return find_stop<'"', '\\', '\n', 26>(p);
}

TEST(ByteScanTest, FirstStopAtEveryOffset) {
    const uint8_t stops[] = {'"', '\\', '\n', 26};
    for (const uint8_t stop : stops) {
        for (int32_t at = 0; at < 50; ++at) {
            SCOPED_TRACE(std::to_string(stop) + " at " + std::to_string(at));
            // Near misses of each stop, then the stop, a second stop and room behind them.
            std::vector<uint8_t> bytes(static_cast<size_t>(at) + 2 + kByteScanReach, 'x');
            for (int32_t i = 0; i < at; ++i)
                bytes[static_cast<size_t>(i)] =
                    static_cast<uint8_t>(stops[i % 4] ^ (1u << (i % 8)));
            bytes[static_cast<size_t>(at)] = stop;
            bytes[static_cast<size_t>(at) + 1] = '"';
            EXPECT_EQ(wide_or_bytewise(bytes.data()), at);
            EXPECT_EQ((find_stop_bytewise<'"', '\\', '\n', 26>(bytes.data())), at);
        }
    }
}

TEST(ByteScanTest, StopsMatchATableOfRunBytes) {
    std::array<bool, 256> run{};
    run.fill(true);
    run['*'] = run['\n'] = false;
    EXPECT_TRUE((stops_end_runs_of<'*', '\n'>(run)));
    EXPECT_FALSE((stops_end_runs_of<'*'>(run)));
    EXPECT_FALSE((stops_end_runs_of<'*', '\n', '/'>(run)));
}

} // namespace
