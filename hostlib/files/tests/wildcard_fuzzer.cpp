// The wildcard matcher on any name and pattern: the input's first unit is the split point, the
// name comes before it and the pattern after. Checks the answers that follow from the rules.
#include "hostlib/files/wildcard_match.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::u16string units;
    for (std::size_t i = 1; i + 1 < size; i += 2) units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    const std::size_t split = units.empty() ? 0 : data[0] % (units.size() + 1);
    const std::u16string name = units.substr(0, split), pattern = units.substr(split);
    const bool matched = lumox::files::WildcardMatch(name, pattern);
    // A name always matches itself when it holds no wildcard, and "*" + pattern matches whatever
    // the pattern matched.
    if (name.find_first_of(u"*?") == std::u16string::npos && !lumox::files::WildcardMatch(name, name)) std::abort();
    if (matched && !lumox::files::WildcardMatch(name, u"*" + pattern)) std::abort();
    return 0;
}
