#include "engine/compiler/codegen/constant_table.h"

#include "engine/name_hash.h"
#include "engine/platform/code_page.h"

#include <cstdio>
#include <cstring>

namespace lumox::compiler {
namespace {

// The constant-pool tags (value tags of the engine).
constexpr int kTagInteger = 3;
constexpr int kTagString = 4;
constexpr int kTagDouble = 5;
constexpr int kTagSymbol = 10;
constexpr int kTagRegExp = 11;

} // namespace

std::uint32_t ConstantTable::Find(const std::string& key, int type, bool& isNew) {
    auto& bucket = buckets_[NameHash(key) % kBucketCount];
    for (const Entry& entry : bucket) {
        if (entry.type == type && entry.key == key) {
            isNew = false;
            return entry.index;
        }
    }
    bucket.push_back({key, type, count_});
    isNew = true;
    section_.push_back(static_cast<std::uint8_t>(type));
    return count_++;
}

void ConstantTable::AppendU32(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        section_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void ConstantTable::AppendUtf16(std::string_view ansiText) {
    const std::u16string wide = AnsiToWide(ansiText);
    AppendU32(static_cast<std::uint32_t>(wide.size() * 2));
    for (char16_t unit : wide) {
        section_.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        section_.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
}

std::uint32_t ConstantTable::Integer(std::int64_t value) {
    bool isNew = false;
    const std::uint32_t index = Find(std::to_string(value), kTagInteger, isNew);
    if (isNew) {
        const auto bits = static_cast<std::uint64_t>(value);
        for (int shift = 56; shift >= 0; shift -= 8) {
            section_.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    return index;
}

std::uint32_t ConstantTable::Double(double value) {
    // Keyed by the exact bits: a decimal text with a fixed number of places would merge
    // distinct tiny values (1e-40 and 2e-40 both print as 0.000...).
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char key[24];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(bits));
    bool isNew = false;
    const std::uint32_t index = Find(key, kTagDouble, isNew);
    if (isNew) {
        for (int shift = 0; shift < 64; shift += 8) {
            section_.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    return index;
}

std::uint32_t ConstantTable::String(std::string_view ansiText) {
    bool isNew = false;
    const std::uint32_t index = Find(std::string(ansiText), kTagString, isNew);
    if (isNew) {
        AppendUtf16(ansiText);
    }
    return index;
}

std::uint32_t ConstantTable::Symbol(std::string_view name) {
    bool isNew = false;
    const std::uint32_t index = Find(std::string(name), kTagSymbol, isNew);
    if (isNew) {
        section_.insert(section_.end(), name.begin(), name.end());
        section_.push_back(0);
    }
    return index;
}

std::uint32_t ConstantTable::RegExp(std::string_view ansiBody, int flags) {
    // The body and the flag letters are kept apart by a NUL (which no body holds): body "ag"
    // without flags and body "a" with flag g are different constants.
    std::string key(ansiBody);
    key += '\0';
    if (flags & 1) key += 'g';
    if (flags & 2) key += 'i';
    if (flags & 4) key += 'm';
    bool isNew = false;
    const std::uint32_t index = Find(key, kTagRegExp, isNew);
    if (isNew) {
        section_.push_back(static_cast<std::uint8_t>(flags & 7));
        AppendUtf16(ansiBody);
    }
    return index;
}

} // namespace lumox::compiler
