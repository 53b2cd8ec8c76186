// The resources of an executable as a tree: type, then name, then language, then the data.
// Types and names are either numbers or UTF-16 texts; texts compare without regard to case
// (the system looks them up in capitals), and the packaging tool writes its own in capitals.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::pack {

using crypto::Bytes;

struct ResourceKey {
    std::u16string name;   // empty for a numbered key
    std::uint16_t id = 0;

    static ResourceKey number(std::uint16_t id) { return {u"", id}; }
    // An ASCII name, in capitals.
    static ResourceKey text(std::string_view name);

    bool isName() const { return !name.empty(); }
    // Same key, letter case aside.
    bool matches(const ResourceKey& other) const;
    // The order of a resource directory: names first (by code unit), then numbers.
    bool operator<(const ResourceKey& other) const;
    // "KAVREL", or "#3" for a number.
    std::string display() const;
};

struct ResourceItem {
    ResourceKey type;
    ResourceKey name;
    std::uint16_t language = 0;
    std::uint32_t codePage = 0;
    Bytes data;
};

class ResourceTree {
public:
    // Replaces an item of the same type, name and language.
    void put(ResourceItem item);
    // Removes every item of a type.
    void removeType(const ResourceKey& type);
    // The first item (lowest language) of that type and name, or null.
    const ResourceItem* find(const ResourceKey& type, const ResourceKey& name) const;

    // Sorted in directory order: type, name, language.
    std::vector<const ResourceItem*> sorted() const;
    const std::vector<ResourceItem>& items() const { return items_; }

private:
    std::vector<ResourceItem> items_;
};

} // namespace lumox::pack
