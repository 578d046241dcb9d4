#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resource/resource_file.h"

// The entry number to print for each record of a message or menu file, in
// data-area order: the numbers of velkrc::entries(), which velkrc -c turns
// back into every slot and the slot count. False, with the reason in `error`,
// when no script yields this index: too few or too many slots, no record, two
// numbers sharing a record, or a record without a number.
bool record_numbers(const velkrc::ResourceFile& file, std::vector<uint16_t>& numbers,
                    std::string& error);

// The comment line, indented by `indent`, that stands before the first
// record's entry when the file cannot tell its number (velkrc::Entry's
// `ambiguous`) among several from 1 up: every number it may have had, 0
// included, runs written "A to B". Empty otherwise, and for the doubt between
// 0 and 1 alone, which every script numbered from 1 leaves. The printed
// number stays the one that gives the same bytes again; the comment vanishes
// when the script is compiled.
std::string unsure_number_comment(const velkrc::ResourceFile& file, std::string_view indent);
