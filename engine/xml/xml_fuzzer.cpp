// Feeds arbitrary text to the XML reader twice: each byte as one UTF-16 unit (so the seed corpus
// is plain text), and byte pairs as little-endian units.
#include "engine/xml/xml_document.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string widened(data, data + size);
    if (auto root = lumox::xml::parse(widened)) {
        (void)root->children();
        (void)root->text();
    }
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    }
    lumox::xml::ParseError error;
    (void)lumox::xml::parse(units, &error);
    return 0;
}
