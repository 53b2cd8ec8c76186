#include "shell/objects/binding_tables.h"

#include <algorithm>

namespace lumox::objects {
namespace {

char16_t Lower(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    return c;
}

bool SameKey(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

// The prefixes of a dotted path: every run of leading parts short of the whole path.
template <typename Visit>
void ForEachPrefix(std::u16string_view path, Visit&& visit) {
    for (std::size_t dot = path.find(u'.'); dot != std::u16string_view::npos; dot = path.find(u'.', dot + 1))
        visit(path.substr(0, dot));
}

} // namespace

std::uint32_t BindingTables::Hash(std::u16string_view key) {
    std::uint32_t h = 0;
    for (char16_t c : key) h = (h << 5) ^ Lower(c) ^ (((h >> 9) ^ h) >> 7);
    return h;
}

BindingTables::Entry* BindingTables::find(Table& table, std::u16string_view key) {
    auto& bucket = table[Hash(key) % kBuckets];
    auto found = std::find_if(bucket.begin(), bucket.end(), [&](const Entry& e) { return SameKey(e.key, key); });
    return found != bucket.end() ? &*found : nullptr;
}

const BindingTables::Entry* BindingTables::find(const Table& table, std::u16string_view key) {
    return find(const_cast<Table&>(table), key);
}

void BindingTables::addPrefix(std::u16string_view prefix) {
    if (Entry* entry = find(prefixes_, prefix)) {
        ++entry->value;
        return;
    }
    prefixes_[Hash(prefix) % kBuckets].push_back(Entry{std::u16string(prefix), 1});
}

void BindingTables::releasePrefix(std::u16string_view prefix) {
    auto& bucket = prefixes_[Hash(prefix) % kBuckets];
    auto found = std::find_if(bucket.begin(), bucket.end(), [&](const Entry& e) { return SameKey(e.key, prefix); });
    if (found == bucket.end()) return;
    if (--found->value == 0) bucket.erase(found);
}

BindingTables::Bound BindingTables::bind(std::u16string_view path) {
    if (const Entry* entry = find(variables_, path)) return {entry->value, false};
    std::uint32_t slot = nextSlot_;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        ++nextSlot_;
    }
    variables_[Hash(path) % kBuckets].push_back(Entry{std::u16string(path), slot});
    ForEachPrefix(path, [this](std::u16string_view prefix) { addPrefix(prefix); });
    return {slot, true};
}

std::optional<std::uint32_t> BindingTables::unbind(std::u16string_view path) {
    auto& bucket = variables_[Hash(path) % kBuckets];
    auto found = std::find_if(bucket.begin(), bucket.end(), [&](const Entry& e) { return SameKey(e.key, path); });
    if (found == bucket.end()) return std::nullopt;
    const std::uint32_t slot = found->value;
    // The stored key, not the caller's spelling, names the prefixes it entered.
    const std::u16string key = std::move(found->key);
    bucket.erase(found);
    ForEachPrefix(key, [this](std::u16string_view prefix) { releasePrefix(prefix); });
    freeSlots_.push_back(slot);
    return slot;
}

void BindingTables::clear() {
    for (auto& bucket : variables_) bucket.clear();
    for (auto& bucket : prefixes_) bucket.clear();
    freeSlots_.clear();
    nextSlot_ = 0;
}

std::optional<std::uint32_t> BindingTables::variable(std::u16string_view path) const {
    const Entry* entry = find(variables_, path);
    return entry != nullptr ? std::optional(entry->value) : std::nullopt;
}

std::uint32_t BindingTables::prefixCount(std::u16string_view prefix) const {
    const Entry* entry = find(prefixes_, prefix);
    return entry != nullptr ? entry->value : 0;
}

std::size_t BindingTables::variableCount() const {
    std::size_t count = 0;
    for (const auto& bucket : variables_) count += bucket.size();
    return count;
}

} // namespace lumox::objects
