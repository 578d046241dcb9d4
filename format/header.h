#pragma once
#include <cstddef>
#include <cstdint>

// The two words that open every file: the magic value and the kind.
namespace velkrc::format {

inline constexpr uint16_t RESOURCE_MAGIC = 100;

enum class FileKind : uint16_t { message = 1, menu = 2, color = 3 };

inline constexpr size_t kMagicOffset = 0;
inline constexpr size_t kKindOffset = 2;

constexpr bool is_file_kind(uint16_t kind) {
    return kind >= 1 && kind <= 3;
}

} // namespace velkrc::format
