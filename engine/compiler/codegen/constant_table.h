// The compiler's constant pool: every constant gets an index in the order of first use and is
// appended at once, encoded, to the module's constant section. Constants are pooled by a key
// text and their type, in 257 buckets of the name hash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::compiler {

class ConstantTable {
public:
    static constexpr std::size_t kBucketCount = 257;

    ConstantTable() : buckets_(kBucketCount) {}

    std::uint32_t Integer(std::int64_t value);
    std::uint32_t Double(double value);
    std::uint32_t String(std::string_view ansiText);
    std::uint32_t Symbol(std::string_view name);
    std::uint32_t RegExp(std::string_view ansiBody, int flags);

    // The constant section: every entry as tag byte and data (big-endian numbers, little-endian
    // doubles, UTF-16LE text).
    const std::vector<std::uint8_t>& section() const { return section_; }
    std::uint32_t count() const { return count_; }

private:
    struct Entry {
        std::string key;
        int type;
        std::uint32_t index;
    };

    // The index of the constant {key, type}; `isNew` tells the caller to append its encoding.
    std::uint32_t Find(const std::string& key, int type, bool& isNew);
    void AppendU32(std::uint32_t value);
    void AppendUtf16(std::string_view ansiText);

    std::vector<std::vector<Entry>> buckets_;
    std::vector<std::uint8_t> section_;
    std::uint32_t count_ = 0;
};

} // namespace lumox::compiler
