#pragma once
#include <cstddef>

#include "velkls/rpc/jsonrpc.h"
#include "velkls/text_document.h"

// Positions and ranges as the protocol's JSON has them.

// {"line": L, "character": C}.
Json position_json(Position p);
// {"start": ..., "end": ...} of the bytes [from, to) of `doc`.
Json range_json(const TextDocument& doc, size_t from, size_t to, PositionEncoding encoding);
// A position of integers; `any_sign` takes negative ones too, to be clamped.
bool read_position(const Json& value, Position& pos, bool any_sign = false);
// params.range: its start and end positions, negative ones refused.
bool read_range(const Json& params, Position& start, Position& end);
