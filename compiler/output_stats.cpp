/*
 * Turns a finished output file's byte count into its share of the addressable data area. The
 * warning and the one-line summary both split the same whole permille value into per cent and
 * tenth, so their figures agree. No state is kept between calls.
 */
#include "compiler/output_stats.h"

#include <cstdio>

#include "format/header.h"

namespace {

const char* plural(int32_t count, const char* one, const char* more) {
    return count == 1 ? one : more;
}

using velkrc::format::FileKind;

const char* kind_name(int16_t kind) {
    // Color files take their own branch in format_output_stats before this is asked.
    return kind == static_cast<int16_t>(FileKind::message) ? "message" : "menu";
}

} // namespace

uint32_t data_area_permille(const OutputStats& stats) {
    // Widened to 64 bits because the product can pass 32 bits. For 1234 bytes, 1234000 / 65535
    // gives 18, printed as 1.8%.
    return static_cast<uint32_t>(uint64_t{stats.data_bytes} * 1000u / kAddressableDataBytes);
}

bool data_area_nearly_full(const OutputStats& stats) {
    // Cross-multiplied rather than taken from the rounded permille: 58982 bytes count as nearly
    // full (5898200 > 5898150), although their permille rounds down to exactly 900; 58981 bytes do
    // not.
    return uint64_t{stats.data_bytes} * 100u > uint64_t{kAddressableDataBytes} * kNearlyFullPercent;
}

void report_nearly_full(const SourceFile& src, const ReportPlace& place, const char* path,
                        const OutputStats& stats) {
    if (!data_area_nearly_full(stats)) return;
    const auto permille = static_cast<int>(data_area_permille(stats));
    report(src, ReportId::DATA_AREA_NEARLY_FULL, place, path, permille / 10, permille % 10,
           static_cast<int>(stats.data_bytes));
}

int format_output_stats(char* out, size_t size, const char* path, const OutputStats& stats) {
    const uint32_t permille = data_area_permille(stats);
    const unsigned whole = permille / 10u;
    const unsigned tenth = permille % 10u;
    const auto bytes = static_cast<unsigned long>(stats.data_bytes);
    const auto limit = static_cast<unsigned long>(kAddressableDataBytes);
    if (stats.kind == static_cast<int16_t>(FileKind::color))
        return std::snprintf(
            out, size, "%s: color file, %d %s, %d %s, data area %lu of %lu bytes (%u.%u%%)\n", path,
            stats.colors, plural(stats.colors, "color record", "color records"), stats.velkcols,
            plural(stats.velkcols, "velkcol record", "velkcol records"), bytes, limit, whole,
            tenth);
    return std::snprintf(out, size,
                         "%s: %s file, %ld %s, highest number %d, data area %lu of %lu bytes "
                         "(%u.%u%%)\n",
                         path, kind_name(stats.kind), static_cast<long>(stats.records),
                         plural(stats.records, "entry", "entries"), stats.highest, bytes, limit,
                         whole, tenth);
}
