#pragma once
#include <cstddef>
#include <cstdint>

#include "compiler/output_target.h"
#include "script/report.h"

// How full a finished output file is. A record must begin within the first
// 65,535 bytes of the data area, which a 16-bit offset can address.
inline constexpr uint32_t kAddressableDataBytes = 65535;
// Above this share a file gets a warning, before a script fails on the limit.
inline constexpr uint32_t kNearlyFullPercent = 90;

// Tenths of a per cent of the addressable bytes, rounded down.
uint32_t data_area_permille(const OutputStats& stats);
bool data_area_nearly_full(const OutputStats& stats);

// Reports, through the script's sink, that the file `path` named at `place`
// is nearly full; nothing when it is not.
void report_nearly_full(const SourceFile& src, const ReportPlace& place, const char* path,
                        const OutputStats& stats);

// The one-line report, ending in a newline, for example
//   "app.msg: message file, 12 entries, highest number 12, data area 1234 of 65535 bytes (1.8%)"
//   "app.col: color file, 3 color records, 1 velkcol record, data area 34 of 65535 bytes (0.0%)"
// Returns the length, as snprintf does; the text is cut to fit `size`.
int format_output_stats(char* out, size_t size, const char* path, const OutputStats& stats);
