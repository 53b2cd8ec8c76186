/*
 * Turns stored bytes into typed readings, and integers, floats, texts and element lists into
 * bytes. ReadData picks the reading by type code and relies on helpers that stop at the end of the
 * span. PackElements uses PackInteger for its integers, so they have the same layout inside an
 * array as alone. EndAsStringList is a separate step because PackElements puts one 0 byte after
 * each text but does not close the list.
 */
#include "hostlib/registry/reg_value_codec.h"

#include <algorithm>
#include <cstring>

namespace lumox::registry {

namespace {

std::string TextOf(std::span<const std::uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The text from the start of `bytes` up to its first 0 byte or its end.
std::string TextUntilNul(std::span<const std::uint8_t> bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return TextOf(bytes.first(std::size_t(end - bytes.begin())));
}

// The caller must have checked for 4 bytes. Each byte is widened before its shift, so a top byte
// of 0xFF does not reach the sign bit of an int.
std::uint32_t LittleEndianWord(std::span<const std::uint8_t> bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::vector<std::string> TextList(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> texts;
    // An empty text ends the list, so "one\0two\0\0three" yields two texts.
    while (!bytes.empty() && bytes[0] != 0) {
        std::string text = TextUntilNul(bytes);
        // The + 1 skips the 0 byte; the minimum covers a last text without one, where the offset
        // would pass the end.
        bytes = bytes.subspan(std::min(bytes.size(), text.size() + 1));
        texts.push_back(std::move(text));
    }
    return texts;
}

void AppendBytes(Bytes& out, const void* bytes, std::size_t size) {
    const std::size_t at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, bytes, size);
}

} // namespace

DataReading ReadData(std::uint32_t type, std::span<const std::uint8_t> data) {
    if (data.empty()) return {};
    switch (type) {
    case kTypeNone:
    case kTypeBinary:
    case kTypeLink:
        return TextOf(data);
    case kTypeString:
    case kTypeExpandString:
    case kTypeResourceList:
        return TextUntilNul(data);
    case kTypeDword:
        if (data.size() < 4) return {};
        // Widened from unsigned, so FF FF FF FF reads as 4294967295 and not -1.
        return std::int64_t(LittleEndianWord(data));
    case kTypeDwordBigEndian:
        // The same bytes as a signed word, not swapped: scripts have always read it so.
        if (data.size() < 4) return {};
        return std::int64_t(std::int32_t(LittleEndianWord(data)));
    case kTypeMultiString: {
        std::vector<std::string> texts = TextList(data);
        if (texts.empty()) return {};
        return texts;
    }
    default:
        return {};
    }
}

Bytes PackInteger(std::int64_t value) {
    // The conversion wraps modulo 2^32: -2 becomes FE FF FF FF.
    const std::uint32_t low = std::uint32_t(value);
    return {std::uint8_t(low), std::uint8_t(low >> 8), std::uint8_t(low >> 16), std::uint8_t(low >> 24)};
}

Bytes PackFloat(double value) {
    Bytes out;
    AppendBytes(out, &value, sizeof value);
    return out;
}

Bytes PackText(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes PackElements(std::span<const PackedElement> elements) {
    Bytes out;
    for (const PackedElement& element : elements) {
        if (const auto* integer = std::get_if<std::int64_t>(&element)) {
            const Bytes word = PackInteger(*integer);
            AppendBytes(out, word.data(), word.size());
        } else if (const auto* real = std::get_if<double>(&element)) {
            AppendBytes(out, real, sizeof *real);
        } else if (const auto* text = std::get_if<std::string>(&element)) {
            AppendBytes(out, text->data(), text->size());
            out.push_back(0);
        }
    }
    return out;
}

void EndAsStringList(Bytes& data) {
    // Looks at the last two bytes only: "a\0b\0" has one ending zero and gains one, "a\0b" and
    // empty data gain two.
    const std::size_t endingZeros =
        data.size() >= 2 && data[data.size() - 2] == 0 && data.back() == 0 ? 2 : !data.empty() && data.back() == 0 ? 1 : 0;
    data.resize(data.size() + 2 - endingZeros, 0);
}

} // namespace lumox::registry
