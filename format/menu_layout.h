#pragma once
#include <cstddef>

// Menu records. Every text is counted: one length byte L (text length + 1),
// then the text and one zero byte. A main menu is its title, an item-count
// byte, then per item its text and a value byte. A line input is its prompt,
// two number bytes, the default text and the format text. The records carry
// no tag: which of the two a record is follows from what fills it.
namespace velkrc::format {

inline constexpr size_t kCountedLengthSize = 1;
inline constexpr size_t kMenuTextMax = 254;  // longest text whose length byte still fits
inline constexpr size_t kMenuItemsMax = 255; // most items the item-count byte can hold

// Length byte, the longest text and its zero byte.
inline constexpr size_t kCountedTextMaxSize = kCountedLengthSize + kMenuTextMax + 1;
// Three texts and the two number bytes.
inline constexpr size_t kLineInMaxSize = 3 * kCountedTextMaxSize + 2;

} // namespace velkrc::format
