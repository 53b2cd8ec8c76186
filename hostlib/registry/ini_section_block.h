// The block of entries Ini.writeSection hands to the profile functions: each entry, normally
// "key=value", followed by a 0 byte, and one more 0 byte that ends the block. Portable.
#pragma once

#include "hostlib/registry/reg_value_codec.h"

#include <span>
#include <string>
#include <vector>

namespace lumox::registry {

// The entries among array elements: the texts, each up to its first 0 byte, that are not empty,
// in order. Numbers, other elements and empty texts are left out: their 0 bytes would end the
// block early and drop the entries after them.
std::vector<std::string> SectionEntries(std::span<const PackedElement> elements);

// The block of the entries, ending in two 0 bytes.
std::string SectionBlock(const std::vector<std::string>& entries);

} // namespace lumox::registry
