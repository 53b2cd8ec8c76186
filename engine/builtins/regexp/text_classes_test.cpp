/*
 * Checks the class bits and the case mappings against chosen units from several scripts. One table
 * lists, for a unit, bits that must be set and bits that must be clear; the other pairs units that
 * must map to each other in both directions. Mappings that go one way or nowhere are checked one
 * by one after the pairs.
 */
#include "engine/builtins/regexp/text_classes.h"

#include <gtest/gtest.h>

namespace lumox::regexp {
namespace {

// Bits named in neither mask are left unchecked, so a case need not spell out the full set; '$',
// for example, asserts kPunct and no kAlpha but says nothing of kPrint.
struct ClassCase {
    std::uint32_t unit;
    std::uint16_t has;
    std::uint16_t lacks;
};

TEST(TextClasses, ClassifiesUnitsOfEveryScript) {
    const ClassCase cases[] = {
        {u'A', kUpper | kAlpha | kXdigit | kPrint | kGraph, kLower | kDigit | kPunct},
        {u'z', kLower | kAlpha | kPrint | kGraph, kUpper | kXdigit},
        {u'7', kDigit | kXdigit | kPrint | kGraph, kAlpha},
        {u'_', kPunct | kPrint | kGraph, kAlpha},
        {u'$', kPunct, kAlpha},
        {u' ', kSpace | kBlank | kPrint, kGraph},
        {u'\t', kSpace | kBlank | kCntrl, kPrint},
        {u'\n', kSpace | kCntrl, kBlank | kPrint},
        {0x7F, kCntrl, kPrint},
        {0xC9, kUpper | kAlpha, kLower},           // É
        {0xE9, kLower | kAlpha, kUpper},           // é
        {0xA0, kSpace | kBlank | kPrint, kGraph},  // no-break space
        {0x03A9, kUpper | kAlpha, kLower},         // Ω
        {0x0436, kLower | kAlpha, kUpper},         // ж
        {0x0663, kDigit, kAlpha | kXdigit},        // Arabic-Indic three
        {0x4E2D, kAlpha | kGraph, kUpper | kLower},// 中
        {0x3000, kSpace | kBlank, kGraph},         // ideographic space
        {0x2028, kSpace, kBlank | kPrint},         // line separator
        {0x0301, kGraph, kAlpha},                  // combining acute
        {0xD83D, 0, 0xFFFF},                       // a surrogate has no class
        {0x0378, 0, 0xFFFF},                       // unassigned
        {0x1F600, 0, 0xFFFF},                      // not a UTF-16 unit
    };
    for (const ClassCase& c : cases) {
        std::uint16_t classes = TextClassesOf(c.unit);
        EXPECT_EQ(classes & c.has, c.has) << std::hex << c.unit;
        // A lacks mask of 0xFFFF demands that no bit at all is set, while a has of 0 makes the
        // check above pass trivially.
        EXPECT_EQ(classes & c.lacks, 0) << std::hex << c.unit;
    }
}

TEST(TextClasses, MapsCaseOneUnitAtATime) {
    const std::uint32_t pairs[][2] = {
        {u'A', u'a'}, {0xC9, 0xE9}, {0x0178, 0xFF}, {0x0100, 0x0101}, {0x03A9, 0x03C9},
        {0x0416, 0x0436}, {0x10A0, 0x2D00}, {0xFF21, 0xFF41},
    };
    for (const auto& [upper, lower] : pairs) {
        EXPECT_EQ(LowerCaseUnit(upper), lower) << std::hex << upper;
        EXPECT_EQ(UpperCaseUnit(lower), upper) << std::hex << lower;
    }
    // Not among the pairs because the way back differs: k maps up to K, not to the Kelvin sign.
    EXPECT_EQ(LowerCaseUnit(0x212A), u'k');     // Kelvin sign
    EXPECT_EQ(LowerCaseUnit(0x0130), u'i');     // İ: the simple mapping
    EXPECT_EQ(UpperCaseUnit(0xDF), 0xDFu);      // ß has no one-unit upper case
    EXPECT_EQ(LowerCaseUnit(0x0101), 0x0101u);  // between the units of a run with stride 2
    EXPECT_EQ(LowerCaseUnit(u'5'), u'5');
    EXPECT_EQ(LowerCaseUnit(0x1F600), 0x1F600u);
}

} // namespace
} // namespace lumox::regexp
