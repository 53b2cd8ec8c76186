// The section block of Ini.writeSection: which array elements become entries, and the bytes.
#include "hostlib/registry/ini_section_block.h"

#include <gtest/gtest.h>

namespace lumox::registry {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

TEST(IniSectionBlock, KeepsNonEmptyTextsOnly) {
    struct Case {
        const char* what;
        std::vector<PackedElement> elements;
        Texts entries;
        std::string block;
    };
    const Case cases[] = {
        {"texts", {"a=1"s, "b=2"s}, {"a=1", "b=2"}, "a=1\0b=2\0\0"s},
        {"numbers between texts", {"a=1"s, std::int64_t{0}, 2.5, "b=2"s}, {"a=1", "b=2"}, "a=1\0b=2\0\0"s},
        {"empty texts", {""s, "a=1"s, ""s, "b=2"s}, {"a=1", "b=2"}, "a=1\0b=2\0\0"s},
        // Nested arrays, objects, booleans and null reach the packer as nothing.
        {"other elements", {std::monostate{}, "a=1"s, std::monostate{}}, {"a=1"}, "a=1\0\0"s},
        {"a text with a 0 byte ends there", {"a=1\0b=2"s, "\0c=3"s, "d=4"s}, {"a=1", "d=4"}, "a=1\0d=4\0\0"s},
        {"nothing", {}, {}, "\0\0"s},
        {"only numbers", {std::int64_t{1}, 0.0}, {}, "\0\0"s},
    };
    for (const Case& c : cases) {
        const Texts entries = SectionEntries(c.elements);
        EXPECT_EQ(entries, c.entries) << c.what;
        EXPECT_EQ(SectionBlock(entries), c.block) << c.what;
    }
}

} // namespace
} // namespace lumox::registry
