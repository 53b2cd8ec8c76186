#include "hostlib/registry/ini_section_block.h"

namespace lumox::registry {

std::vector<std::string> SectionEntries(std::span<const PackedElement> elements) {
    std::vector<std::string> entries;
    for (const PackedElement& element : elements) {
        const auto* text = std::get_if<std::string>(&element);
        if (text == nullptr) continue;
        std::string entry = text->substr(0, text->find('\0'));
        if (!entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

std::string SectionBlock(const std::vector<std::string>& entries) {
    std::vector<PackedElement> texts(entries.begin(), entries.end());
    Bytes block = PackElements(texts);
    EndAsStringList(block);
    return std::string(block.begin(), block.end());
}

} // namespace lumox::registry
