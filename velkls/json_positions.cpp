#include "velkls/json_positions.h"

#include <cstdint>

Json position_json(Position p) {
    return Json{{"line", p.line}, {"character", p.character}};
}

Json range_json(const TextDocument& doc, size_t from, size_t to, PositionEncoding encoding) {
    return Json{{"start", position_json(position_of(doc, from, encoding))},
                {"end", position_json(position_of(doc, to, encoding))}};
}

bool read_position(const Json& value, Position& pos, bool any_sign) {
    if (!value.is_object()) return false;
    const auto line = value.find("line");
    const auto character = value.find("character");
    if (line == value.end() || character == value.end()) return false;
    if (!line->is_number_integer() || !character->is_number_integer()) return false;
    pos = Position{line->get<int64_t>(), character->get<int64_t>()};
    return any_sign || (pos.line >= 0 && pos.character >= 0);
}

bool read_range(const Json& params, Position& start, Position& end) {
    const Json range = params.is_object() ? params.value("range", Json()) : Json();
    return range.is_object() && read_position(range.value("start", Json()), start) &&
           read_position(range.value("end", Json()), end);
}
