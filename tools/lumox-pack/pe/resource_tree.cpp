/*
 * Keeps resources in a flat list and produces the tree order only on request. Two comparisons work
 * side by side: matches ignores ASCII letter case and decides identity in put, removeType and
 * find, while operator< compares raw code units and decides the order in sorted. The pointers that
 * find and sorted return lead into the list, so a later put or removeType can leave them dangling.
 */
#include "tools/lumox-pack/pe/resource_tree.h"

#include <algorithm>

namespace lumox::pack {
namespace {

// Only ASCII letters change: a (0x61) becomes A (0x41), while é stays as it is.
char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

} // namespace

ResourceKey ResourceKey::text(std::string_view name) {
    ResourceKey key;
    // Going through unsigned char keeps a byte such as 0xE9 from becoming 0xFFE9 where char is
    // signed.
    for (char c : name) key.name += upper(char16_t(static_cast<unsigned char>(c)));
    return key;
}

bool ResourceKey::matches(const ResourceKey& other) const {
    if (isName() != other.isName()) return false;
    if (!isName()) return id == other.id;
    return std::equal(name.begin(), name.end(), other.name.begin(), other.name.end(),
                      [](char16_t a, char16_t b) { return upper(a) == upper(b); });
}

bool ResourceKey::operator<(const ResourceKey& other) const {
    if (isName() != other.isName()) return isName();
    return isName() ? name < other.name : id < other.id;
}

std::string ResourceKey::display() const {
    if (!isName()) {
        std::string number = "#";  // appended: GCC 12 warns falsely about "#" + text at -O3
        number += std::to_string(id);
        return number;
    }
    std::string out;
    for (char16_t c : name) out += c < 0x80 ? char(c) : '?';
    return out;
}

void ResourceTree::put(ResourceItem item) {
    for (auto& existing : items_) {
        if (existing.type.matches(item.type) && existing.name.matches(item.name) &&
            existing.language == item.language) {
            existing = std::move(item);
            return;
        }
    }
    items_.push_back(std::move(item));
}

void ResourceTree::removeType(const ResourceKey& type) {
    std::erase_if(items_, [&](const ResourceItem& item) { return item.type.matches(type); });
}

const ResourceItem* ResourceTree::find(const ResourceKey& type, const ResourceKey& name) const {
    const ResourceItem* best = nullptr;
    for (const auto& item : items_) {
        // Strictly lower, so the lowest language wins whatever the order of insertion.
        if (item.type.matches(type) && item.name.matches(name) && (!best || item.language < best->language)) {
            best = &item;
        }
    }
    return best;
}

std::vector<const ResourceItem*> ResourceTree::sorted() const {
    std::vector<const ResourceItem*> out;
    for (const auto& item : items_) out.push_back(&item);
    std::stable_sort(out.begin(), out.end(), [](const ResourceItem* a, const ResourceItem* b) {
        // When neither type is less than the other they are equal, and the name decides next.
        if (a->type < b->type || b->type < a->type) return a->type < b->type;
        if (a->name < b->name || b->name < a->name) return a->name < b->name;
        return a->language < b->language;
    });
    return out;
}

} // namespace lumox::pack
