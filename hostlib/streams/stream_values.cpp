/*
 * Turns script values into the bytes a stream stores, and arguments into plain numbers. The append
 * functions only add at the end of the caller's buffer, so several values can be gathered and
 * written in one go. AppendWriteBytes goes by the value's tag, while the two string layouts
 * convert through ToString first and therefore need the engine.
 */
#include "hostlib/streams/stream_values.h"

#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"

#include <bit>
#include <limits>

namespace lumox::streams {

namespace {
template <typename Unsigned>
void AppendLittleEndian(Unsigned bits, Bytes& out) {
    // Taking the low byte first gives the same order on any host: the 16-bit value 0x0102 becomes
    // 02 01.
    for (std::size_t i = 0; i < sizeof bits; ++i, bits = Unsigned(bits >> 8)) out.push_back(std::uint8_t(bits));
}
} // namespace

bool AppendWriteBytes(const Value& value, Bytes& out) {
    switch (value.tag) {
    case TAG_INTEGER:
        // Higher bits are dropped: 0x100000001 is written as 01 00 00 00.
        AppendLittleEndian(std::uint32_t(value.as.integer), out);
        return true;
    case TAG_BOOLEAN:
        AppendLittleEndian(std::uint32_t(value.as.boolean != 0 ? 1 : 0), out);
        return true;
    case TAG_DOUBLE:
        AppendLittleEndian(std::bit_cast<std::uint64_t>(value.as.real), out);
        return true;
    case TAG_NAN:
        AppendLittleEndian(std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN()), out);
        return true;
    case TAG_STRING: {
        // No length or terminator is added, so an empty string appends nothing and still returns
        // true.
        const std::string ansi = StringToAnsi(value);
        out.insert(out.end(), ansi.begin(), ansi.end());
        return true;
    }
    default:
        return false;
    }
}

void AppendAnsiString(Engine& engine, const Value& value, Bytes& out) {
    const std::string ansi = StringToAnsi(ToString(engine, value));
    out.insert(out.end(), ansi.begin(), ansi.end());
    out.push_back(0);
}

void AppendUnicodeString(Engine& engine, const Value& value, Bytes& out) {
    for (char16_t unit : StringToWide(ToString(engine, value))) AppendLittleEndian(std::uint16_t(unit), out);
    AppendLittleEndian(std::uint16_t(0), out);
}

std::optional<std::uint8_t> ByteArgument(const Value& value, bool allowString) {
    if (value.tag == TAG_INTEGER) return std::uint8_t(value.as.integer);
    // The length is tested first because an empty string has no character to take.
    if (allowString && value.tag == TAG_STRING && value.as.string->length > 0) {
        return std::uint8_t(value.as.string->chars[0]);
    }
    return std::nullopt;
}

std::optional<std::int64_t> IntegerOrTruncated(const Value& value) {
    if (value.tag == TAG_INTEGER) return value.as.integer;
    if (value.tag == TAG_DOUBLE) return TruncateToInt64(value.as.real);
    return std::nullopt;
}

} // namespace lumox::streams
