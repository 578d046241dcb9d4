#pragma once

// Every text the loader reports. Each begins with the file's name, so one line
// tells the user which file is wrong and what is wrong with it.

namespace velkrc {

// Reading the file; the last %s is the system's reason.
inline constexpr char kErrCannotOpen[] = "%s: cannot open the file: %s";
inline constexpr char kErrCannotRead[] = "%s: cannot read the file: %s";
inline constexpr char kErrTooLarge[] = "%s: larger than any resource file can be (over %zu bytes)";

// Header.
inline constexpr char kErrNoHeader[] = "%s: %zu bytes, too short for a header of %zu bytes";
inline constexpr char kErrBadMagic[] = "%s: magic is %u, not 100: not a resource file";
inline constexpr char kErrBadKind[] = "%s: kind %u is not 1 (messages), 2 (menus) or 3 (colors)";

// Indexed files.
inline constexpr char kErrIndexPastEnd[] =
    "%s: index of %u slots ends at offset %zu, past the end of the file (%zu bytes)";
inline constexpr char kErrSlotOutside[] =
    "%s: slot %u holds offset %u, outside the data area of %zu bytes";
inline constexpr char kErrSlotInsideRecord[] =
    "%s: slot %u holds offset %u, which is inside a record, not at its start";
inline constexpr char kErrRecordTooFar[] =
    "%s: record at data offset %zu begins beyond the reach of a 16-bit slot";

// Message records.
inline constexpr char kErrMessageLengthCut[] =
    "%s: message record at data offset %zu: its length field runs past the end of the file";
inline constexpr char kErrMessageLengthZero[] =
    "%s: message record at data offset %zu: length 0 leaves no room for the closing zero byte";
inline constexpr char kErrMessageTextCut[] =
    "%s: message record at data offset %zu: text of length %u runs past the end of the file";
inline constexpr char kErrMessageNoZero[] =
    "%s: message record at data offset %zu: text does not end with a zero byte";
inline constexpr char kErrMessageInnerZero[] =
    "%s: message record at data offset %zu: text holds a zero byte before its end";

// Menu records.
inline constexpr char kErrMenuShape[] = "%s: menu record at data offset %zu (%zu bytes) is "
                                        "neither a main menu nor a line input that fills it";

// Color files.
inline constexpr char kErrColorNegative[] = "%s: negative count (colors %d, velkcols %d)";
inline constexpr char kErrColorSize[] =
    "%s: %zu bytes, but %d colors and %d velkcols need exactly %zu";
inline constexpr char kErrColorType[] =
    "%s: color record %zu has RGB type %u, not 1 (palettergb), 2 (rgb) or 4 (wincol)";
inline constexpr char kErrColorWincol[] =
    "%s: color record %zu is wincol but its second or third value is not 0";

} // namespace velkrc
