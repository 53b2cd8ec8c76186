// The compiler's constant pool: every constant gets an index in the order of first use and is
// appended at once to the module writer's constant section. Constants are pooled by a key text
// and their type, in 257 buckets of the name hash.
#pragma once

#include "engine/module/module_writer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::compiler {

class ConstantTable {
public:
    static constexpr std::size_t kBucketCount = 257;

    explicit ConstantTable(ModuleWriter& writer) : writer_(writer), buckets_(kBucketCount) {}

    std::uint32_t Integer(std::int64_t value);
    std::uint32_t Double(double value);
    std::uint32_t String(std::string_view ansiText);
    std::uint32_t Symbol(std::string_view name);
    std::uint32_t RegExp(std::string_view ansiBody, int flags);

private:
    struct Entry {
        std::string key;
        int type;
        std::uint32_t index;
    };

    // The index of the constant {key, type}; `add` appends a new one to the writer.
    template <class Add> std::uint32_t Find(const std::string& key, int type, Add add);

    ModuleWriter& writer_;
    std::vector<std::vector<Entry>> buckets_;
};

} // namespace lumox::compiler
