// The movie variables a script has bound, and the dotted prefixes of their paths. Keys are
// compared ignoring case (ASCII and Latin-1 letters) and hashed over their lower-cased characters
// into 17 buckets. A bound variable holds a value slot: the index of its script value in the
// array the owner keeps where the collector sees it. A prefix holds the number of bound paths
// that start with it and goes at zero.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::objects {

class BindingTables {
public:
    static constexpr std::size_t kBuckets = 17;

    static std::uint32_t Hash(std::u16string_view key);

    struct Bound {
        std::uint32_t slot;
        bool added;  // false: the path was bound already and keeps its slot
    };
    Bound bind(std::u16string_view path);
    // The freed slot; none when the path was not bound.
    std::optional<std::uint32_t> unbind(std::u16string_view path);
    void clear();

    std::optional<std::uint32_t> variable(std::u16string_view path) const;
    // How many bound paths have this prefix; 0 when it is none.
    std::uint32_t prefixCount(std::u16string_view prefix) const;
    bool isPrefix(std::u16string_view prefix) const { return prefixCount(prefix) != 0; }

    std::size_t variableCount() const;
    // Every bound path with its slot, bucket by bucket.
    template <typename Visit>
    void forEachVariable(Visit&& visit) const {
        for (const auto& bucket : variables_)
            for (const Entry& entry : bucket) visit(std::u16string_view(entry.key), entry.value);
    }

private:
    struct Entry {
        std::u16string key;
        std::uint32_t value;  // a variable's slot, a prefix's count
    };
    using Table = std::array<std::vector<Entry>, kBuckets>;

    static Entry* find(Table& table, std::u16string_view key);
    static const Entry* find(const Table& table, std::u16string_view key);
    void addPrefix(std::u16string_view prefix);
    void releasePrefix(std::u16string_view prefix);

    Table variables_;
    Table prefixes_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint32_t nextSlot_ = 0;
};

} // namespace lumox::objects
