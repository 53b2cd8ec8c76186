#include "shell/objects/initial_properties.h"

#include <algorithm>

namespace lumox::objects {
namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

} // namespace

InitialProperties InitialProperties::Parse(std::u16string_view text) {
    InitialProperties parsed;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'&', start);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view part = text.substr(start, end - start);
        const std::size_t equals = part.find(u'=');
        if (equals != std::u16string_view::npos && equals > 0 && equals + 1 < part.size())
            parsed.pairs_.emplace_back(part.substr(0, equals), part.substr(equals + 1));
        start = end + 1;
    }
    return parsed;
}

std::optional<std::u16string> InitialProperties::find(std::u16string_view name) const {
    for (const auto& [key, value] : pairs_)
        if (SameName(key, name)) return value;
    return std::nullopt;
}

} // namespace lumox::objects
