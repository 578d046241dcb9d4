#pragma once
#include <cstddef>

#include "velkls/features.h"

// textDocument/formatting and textDocument/rangeFormatting, through the same
// layout as velkfmt: the edits replace only the lines that change, so that the
// cursor and the undo history stay where they are. A script with an error
// gets no edits.
Json formatting_edits(const FeatureContext& ctx, const TextDocument& doc);
// Only the statements that touch the bytes `from` to `to`.
Json range_formatting_edits(const FeatureContext& ctx, const TextDocument& doc, size_t from,
                            size_t to);
