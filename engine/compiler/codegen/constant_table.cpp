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

template <class Add> std::uint32_t ConstantTable::Find(const std::string& key, int type, Add add) {
    auto& bucket = buckets_[NameHash(key) % kBucketCount];
    for (const Entry& entry : bucket) {
        if (entry.type == type && entry.key == key) {
            return entry.index;
        }
    }
    const std::uint32_t index = add();
    bucket.push_back({key, type, index});
    return index;
}

std::uint32_t ConstantTable::Integer(std::int64_t value) {
    return Find(std::to_string(value), kTagInteger, [&] { return writer_.addInteger(value); });
}

std::uint32_t ConstantTable::Double(double value) {
    // Keyed by the exact bits: a decimal text with a fixed number of places would merge
    // distinct tiny values (1e-40 and 2e-40 both print as 0.000...).
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char key[24];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(bits));
    return Find(key, kTagDouble, [&] { return writer_.addDouble(value); });
}

std::uint32_t ConstantTable::String(std::string_view ansiText) {
    return Find(std::string(ansiText), kTagString, [&] { return writer_.addString(AnsiToWide(ansiText)); });
}

std::uint32_t ConstantTable::Symbol(std::string_view name) {
    return Find(std::string(name), kTagSymbol, [&] { return writer_.addSymbol(name); });
}

std::uint32_t ConstantTable::RegExp(std::string_view ansiBody, int flags) {
    // The body and the flag letters are kept apart by a NUL (which no body holds): body "ag"
    // without flags and body "a" with flag g are different constants.
    std::string key(ansiBody);
    key += '\0';
    if (flags & 1) key += 'g';
    if (flags & 2) key += 'i';
    if (flags & 4) key += 'm';
    return Find(key, kTagRegExp, [&] {
        return writer_.addRegExp(AnsiToWide(ansiBody), static_cast<std::uint8_t>(flags & 7));
    });
}

} // namespace lumox::compiler
