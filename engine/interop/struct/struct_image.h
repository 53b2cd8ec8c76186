// A structure as plain data: its layout, its bytes and the script values of its pointer members.
// The Struct binding builds one from a Struct object (converting its pointer cells) to make a
// native copy for a call, and makes a Struct from one after reading native memory back.
#pragma once

#include "engine/interop/struct/struct_layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace lumox::interop {

struct StructImage;
using StructImagePtr = std::shared_ptr<const StructImage>;

struct NullValue {
    bool operator==(const NullValue&) const = default;
};

// The bytes of a StringStream held by a pointer member.
struct StreamBytes {
    std::vector<std::uint8_t> bytes;
    bool operator==(const StreamBytes&) const = default;
};

// The value of one pointer element. std::monostate is undefined (and any value the native side
// has no form for); NullValue is null.
using PointerCell = std::variant<std::monostate, NullValue, bool, std::int64_t, double, std::u16string,
                                 StreamBytes, StructImagePtr>;

struct StructImage {
    std::shared_ptr<const StructLayout> layout;
    std::vector<std::uint8_t> bytes; // layout->size bytes
    std::vector<PointerCell> cells;  // layout->slotCount cells

    // A zero-filled structure of the layout with undefined pointer values.
    static StructImage zeroed(std::shared_ptr<const StructLayout> layout);
};

} // namespace lumox::interop
