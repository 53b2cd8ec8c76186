/*
 * Converts between raw structure bytes and C++ number values, one element at a time. Reads and
 * writes first pass the same bounds test, which also turns away kinds without a scalar width, and
 * then switch on the kind to pick the C type. Bytes move through memcpy in the machine's own byte
 * order. Text of char arrays takes a separate path that clips to the member and to the buffer.
 */
#include "engine/interop/struct/member_value.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace lumox::interop {

namespace {

// memcpy rather than a pointer cast, because an element may sit at an offset that is not aligned
// for T.
template <typename T>
T load(const std::uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T>
void store(std::uint8_t* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

// Compares by subtraction because offset + width could wrap: the largest size_t plus 1 is 0. The
// offset test must come first so that bufferSize - offset cannot go below zero.
bool fits(std::size_t bufferSize, std::size_t offset, std::size_t width) {
    return width != 0 && offset <= bufferSize && width <= bufferSize - offset;
}

} // namespace

std::optional<ScalarValue> readScalar(std::span<const std::uint8_t> bytes, std::size_t offset,
                                      std::uint32_t kind) {
    if (!fits(bytes.size(), offset, scalarWidth(kind))) return std::nullopt;
    const std::uint8_t* p = bytes.data() + offset;
    switch (kind) {
    // The type given to load decides the extension: byte 0xC8 is -56 as int8_t and 200 as uint8_t.
    case KIND_CHAR: return std::int64_t(load<std::int8_t>(p));
    case KIND_UNSIGNED_CHAR: return std::int64_t(load<std::uint8_t>(p));
    case KIND_SHORT: return std::int64_t(load<std::int16_t>(p));
    case KIND_UNSIGNED_SHORT: return std::int64_t(load<std::uint16_t>(p));
    case KIND_INT: return std::int64_t(load<std::int32_t>(p));
    case KIND_UNSIGNED_INT: return std::int64_t(load<std::uint32_t>(p));
    case KIND_INT64: case KIND_UNSIGNED_INT64: return load<std::int64_t>(p);
    case KIND_BOOLEAN: return BooleanWord{load<std::uint32_t>(p)};
    case KIND_FLOAT: return double(load<float>(p));
    case KIND_DOUBLE: return load<double>(p);
    default: return std::nullopt;
    }
}

bool writeScalar(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t kind,
                 const NumberValue& value) {
    if (!fits(bytes.size(), offset, scalarWidth(kind))) return false;
    std::uint8_t* p = bytes.data() + offset;
    if (kind == KIND_FLOAT || kind == KIND_DOUBLE) {
        const double d = std::holds_alternative<double>(value) ? std::get<double>(value)
                                                               : double(std::get<std::int64_t>(value));
        if (kind == KIND_FLOAT) {
            // Out of float range is undefined for a cast; IEEE gives the infinity.
            const bool tooLarge = std::isfinite(d) && std::fabs(d) > FLT_MAX;
            // Infinities and NaN are not finite, so they skip the range test and go through the
            // plain cast.
            store(p, tooLarge ? std::copysign(HUGE_VALF, float(d > 0 ? 1 : -1)) : static_cast<float>(d));
        } else {
            store(p, d);
        }
        return true;
    }
    if (!std::holds_alternative<std::int64_t>(value)) return false;
    // Truncation to the width: the low bytes of the two's-complement value.
    const auto bits = static_cast<std::uint64_t>(std::get<std::int64_t>(value));
    switch (kind) {
    case KIND_CHAR: case KIND_UNSIGNED_CHAR: store(p, std::uint8_t(bits)); return true;
    case KIND_SHORT: case KIND_UNSIGNED_SHORT: store(p, std::uint16_t(bits)); return true;
    case KIND_INT: case KIND_UNSIGNED_INT: store(p, std::uint32_t(bits)); return true;
    case KIND_INT64: case KIND_UNSIGNED_INT64: store(p, bits); return true;
    // Tests all 64 bits before narrowing, so 0x100000000 stores 1 although its low 32 bits are
    // zero.
    case KIND_BOOLEAN: store(p, std::uint32_t(bits != 0 ? 1 : 0)); return true;
    default: return false;
    }
}

std::string memberText(std::span<const std::uint8_t> bytes, std::size_t base, const MemberLayout& member) {
    const std::size_t start = base + member.offset;
    if (start > bytes.size()) return {};
    // start may equal the buffer size; the limit is then 0 and the text is empty.
    const std::size_t limit = std::min<std::size_t>(member.totalSize, bytes.size() - start);
    const auto* first = reinterpret_cast<const char*>(bytes.data() + start);
    return std::string(first, strnlen(first, limit));
}

} // namespace lumox::interop
