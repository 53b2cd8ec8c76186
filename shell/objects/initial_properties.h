// createControl's initial properties: "name=value" pairs separated by "&". Each part is split at
// its first "=", parts with an empty name or value are dropped, and names are looked up ignoring
// case (ASCII letters); the first pair of a name wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumox::objects {

class InitialProperties {
public:
    static InitialProperties Parse(std::u16string_view text);

    std::optional<std::u16string> find(std::u16string_view name) const;
    const std::vector<std::pair<std::u16string, std::u16string>>& pairs() const { return pairs_; }

private:
    std::vector<std::pair<std::u16string, std::u16string>> pairs_;
};

} // namespace lumox::objects
