/*
 * Checks the computed layouts as plain data, without running any script. Most cases go through the
 * layout helper, which fixes the pointer size at 4 and answers structure names from a map, so the
 * expected numbers are the same on 32-bit and 64-bit builds. Tests that need to watch the intern
 * or lookup callbacks fill in LayoutOptions themselves. The last test covers the packing setting,
 * which is state outside the layout code and has to be restored afterwards.
 */
#include "engine/interop/struct/struct_layout.h"
#include "engine/interop/struct/struct_packing.h"

#include <gtest/gtest.h>

#include <map>

namespace lumox::interop {
namespace {

// Padding shows on both sides of the int here, before it and after the last char.
const char16_t kT[] = u"<T type=\"struct\"><a type=\"char\"></a><b type=\"int\"></b><c type=\"char\"></c></T>";
// The double's alignment is 8 or the packing, whichever is smaller, so packings 4 and 8 give
// different results.
const char16_t kU[] = u"<U type=\"struct\"><a type=\"short\"></a><d type=\"double\"></d></U>";

LayoutResult layout(std::u16string_view text, std::int64_t packing = 8,
                    std::map<std::u16string, std::u16string> globals = {}) {
    LayoutOptions options;
    options.packing = packing;
    options.pointerSize = 4;
    // The map is captured by value, so the callback does not depend on the helper's parameter
    // staying alive.
    options.lookup = [globals](std::u16string_view name) -> std::optional<std::u16string> {
        const auto found = globals.find(std::u16string(name));
        if (found == globals.end()) return std::nullopt;
        return found->second;
    };
    return computeLayout(text, options);
}

std::vector<std::uint32_t> offsets(const StructLayout& l) {
    std::vector<std::uint32_t> result;
    for (const auto& m : l.members) result.push_back(m.offset);
    return result;
}

// Alignment is the smaller of element size and packing, which is why packing 16 gives the same
// result as 8 for the double. An array aligns by its element: three chars end at 3 and the short
// goes to 4. Two pointers of 4 bytes after a char take 4 to 12. A structure without members has
// size and alignment 0.
TEST(StructLayout, PlacesMembersUnderThePacking) {
    struct Case { const char16_t* text; std::int64_t packing; std::vector<std::uint32_t> offsets;
                  std::uint32_t size; std::uint32_t alignment; };
    const Case cases[] = {
        {kT, 8, {0, 4, 8}, 12, 4},
        {kT, 1, {0, 1, 5}, 6, 1},
        {kT, 2, {0, 2, 6}, 8, 2},
        {kU, 8, {0, 8}, 16, 8},
        {kU, 4, {0, 4}, 12, 4},
        {kU, 16, {0, 8}, 16, 8},
        {u"<E type=\"struct\"></E>", 8, {}, 0, 0},
        {u"<A type=\"struct\"><c type=\"char\" count=\"3\"></c><s type=\"short\"></s></A>", 8, {0, 4}, 6, 2},
        {u"<P type=\"struct\"><c type=\"char\"></c><p type=\"char*\" count=\"2\"></p></P>", 8, {0, 4}, 12, 4},
    };
    for (const Case& c : cases) {
        const auto result = layout(c.text, c.packing);
        // Stops here on failure, as the checks below dereference the layout; the error text says
        // why it was refused.
        ASSERT_TRUE(result.layout) << result.error;
        EXPECT_EQ(offsets(*result.layout), c.offsets);
        EXPECT_EQ(result.layout->size, c.size);
        EXPECT_EQ(result.layout->alignment, c.alignment);
    }
}

// The count attribute, not the number of elements, decides whether a member reads as an array.
// Without the attribute, count stays -1.
TEST(StructLayout, RecordsMembers) {
    const auto result = layout(u"<S type=\"struct\"><n type=\"unsigned char\" count=\"8\"></n>"
                               u"<p type=\"double*\"></p><one type=\"int\" count=\"1\"></one></S>");
    ASSERT_TRUE(result.layout);
    const StructLayout& s = *result.layout;
    EXPECT_EQ(s.name, u"S");
    const MemberLayout* n = s.member(u"n");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->kind, KIND_UNSIGNED_CHAR);
    EXPECT_EQ(n->count, 8);
    EXPECT_TRUE(n->isArray());
    EXPECT_EQ(n->elementSize, 1u);
    EXPECT_EQ(n->totalSize, 8u);
    // The member starts at 0 and its elements are one byte each, so element 3 is at byte 3.
    EXPECT_EQ(n->elementOffset(3), 3u);
    const MemberLayout* p = s.member(u"p");
    EXPECT_TRUE(p->isPointer());
    EXPECT_FALSE(p->isArray());
    EXPECT_EQ(p->count, -1);
    const MemberLayout* one = s.member(u"one");
    EXPECT_TRUE(one->isArray()); // a count attribute makes an array view, even of one element
    EXPECT_EQ(one->totalSize, 4u);
    EXPECT_EQ(s.member(u"missing"), nullptr);
}

// The members land at 0, 8, 24, 48, 64 and 68. The inner structure has size 16 and alignment 8, so
// it skips from 1 to 8. Three points of 8 bytes fill 24 to 48, the line takes 16 more, and two
// 4-byte pointers end at 72, already a multiple of 8.
TEST(StructLayout, NestsInlineAndNamedStructures) {
    const std::map<std::u16string, std::u16string> globals = {
        {u"Point", u"<Point type=\"struct\"><x type=\"int\"></x><y type=\"int\"></y></Point>"},
        {u"Line", u"<Line type=\"struct\"><a type=\"Point\"></a><b type=\"Point\"></b></Line>"},
    };
    const auto result = layout(
        u"<S type=\"struct\"><c type=\"char\"></c>"
        u"<inner type=\"struct\"><a type=\"short\"></a><d type=\"double\"></d></inner>"
        u"<pts type=\"Point\" count=\"3\"></pts><line type=\"Line\"></line>"
        u"<ip type=\"struct*\"><z type=\"double\"></z></ip><pp type=\"Point*\"></pp></S>",
        8, globals);
    ASSERT_TRUE(result.layout) << result.error;
    const StructLayout& s = *result.layout;
    const MemberLayout* inner = s.member(u"inner");
    ASSERT_TRUE(inner->isStruct());
    EXPECT_EQ(inner->offset, 8u);
    EXPECT_EQ(inner->nested->size, 16u);
    EXPECT_EQ(inner->nested->member(u"d")->offset, 8u); // relative to the nested structure
    const MemberLayout* pts = s.member(u"pts");
    EXPECT_EQ(pts->offset, 24u);
    EXPECT_EQ(pts->elementSize, 8u);
    EXPECT_EQ(pts->totalSize, 24u);
    // 24 + 2 * 8, from the start of the outer structure.
    EXPECT_EQ(pts->elementOffset(2), 40u);
    EXPECT_EQ(pts->structName, u"Point");
    const MemberLayout* line = s.member(u"line");
    EXPECT_EQ(line->offset, 48u);
    // Two levels down the offset is still relative to Point alone, so a caller has to add the
    // offsets on the way.
    EXPECT_EQ(line->nested->member(u"b")->nested->member(u"y")->offset, 4u);
    // A pointer to an inline structure is a plain pointer; its members play no part.
    const MemberLayout* ip = s.member(u"ip");
    EXPECT_EQ(ip->kind, KIND_POINTER);
    EXPECT_EQ(ip->offset, 64u);
    EXPECT_EQ(ip->nested, nullptr);
    // A pointer to a named structure keeps the struct bit beside the pointer bit, unlike the
    // inline one above.
    EXPECT_EQ(s.member(u"pp")->kind, KIND_POINTER | KIND_STRUCT);
    EXPECT_EQ(s.size, 72u);
    EXPECT_EQ(s.alignment, 8u);
}

// Cells run in member order: p takes 0 to 2, the two elements of t take 3 to 6, and q takes 7. The
// int inside Two takes none.
TEST(StructLayout, NumbersPointerCellsThroughNestedStructures) {
    const std::map<std::u16string, std::u16string> globals = {
        {u"Two", u"<Two type=\"struct\"><a type=\"String\"></a><n type=\"int\"></n><b type=\"pointer\"></b></Two>"},
    };
    const auto result = layout(u"<S type=\"struct\"><p type=\"int*\" count=\"3\"></p>"
                               u"<t type=\"Two\" count=\"2\"></t><q type=\"pointer\"></q></S>",
                               8, globals);
    ASSERT_TRUE(result.layout) << result.error;
    const StructLayout& s = *result.layout;
    EXPECT_EQ(s.slotCount, 3u + 2u * 2u + 1u);
    const MemberLayout* p = s.member(u"p");
    EXPECT_EQ(p->elementSlot(2), 2u);
    const MemberLayout* t = s.member(u"t");
    EXPECT_EQ(t->slotsPerElement, 2u);
    // 3 + 1 * 2: the first cell of t plus one element of two cells.
    EXPECT_EQ(t->elementSlot(1), 5u);
    // The cell of b in the second element is therefore 5 + 1 = 6 in the outermost array.
    EXPECT_EQ(t->nested->member(u"b")->firstSlot, 1u); // within one element of Two
    EXPECT_EQ(s.member(u"q")->firstSlot, 7u);
}

// Each text must give a null layout and a non-empty error. The cycle cases cover a direct one and
// one that goes from A through B back to A. The 11-digit count fails on its length alone, while
// 16777217 parses and fails because eight times that is above 64 MiB.
TEST(StructLayout, RefusesInvalidTypeTexts) {
    const std::map<std::u16string, std::u16string> globals = {
        {u"Self", u"<Self type=\"struct\"><s type=\"Self\"></s></Self>"},
        {u"A", u"<A type=\"struct\"><b type=\"B\"></b></A>"},
        {u"B", u"<B type=\"struct\"><a type=\"A\"></a></B>"},
        {u"Broken", u"<Broken type=\"struct\"><x></Broken>"},
    };
    const std::u16string cases[] = {
        u"", u"not xml", u"<S type=\"struct\"><a type=\"int\"></S>",
        u"<S type=\"struct\"><a></a></S>",                                // no type
        u"<S type=\"struct\"><a type=\"unsigned float\"></a></S>",        // invalid type
        u"<S type=\"struct\"><a type=\"Nowhere\"></a></S>",               // unknown structure
        u"<S type=\"struct\"><a type=\"Self\"></a></S>",                  // contains itself
        u"<S type=\"struct\"><a type=\"A\"></a></S>",                     // through another one
        u"<S type=\"struct\"><a type=\"Broken\"></a></S>",                // named text not XML
        u"<S type=\"struct\"><a type=\"int\" count=\"x\"></a></S>",       // count not decimal
        u"<S type=\"struct\"><a type=\"int\" count=\"\"></a></S>",
        u"<S type=\"struct\"><a type=\"int\" count=\"99999999999\"></a></S>",
        u"<S type=\"struct\"><a type=\"double\" count=\"16777217\"></a></S>", // over the size limit
        u"<S type=\"struct\"><a type=\"struct\"><b type=\"Nowhere\"></b></a></S>",
    };
    for (const auto& text : cases) {
        const auto result = layout(text, 8, globals);
        EXPECT_FALSE(result.layout) << std::string(text.begin(), text.end());
        EXPECT_FALSE(result.error.empty());
    }
    // A packing of 0 is refused before the text is parsed, even though this text is valid.
    EXPECT_FALSE(layout(kT, 0).layout);
}

TEST(StructLayout, InternsMemberNamesWhenAsked) {
    std::vector<std::u16string> interned;
    LayoutOptions options;
    options.intern = [&](std::u16string_view name) {
        interned.emplace_back(name);
        // The name is stored before the size is read, so a, b and c get 101, 102 and 103.
        return std::int32_t(100 + interned.size());
    };
    const auto result = computeLayout(kT, options);
    ASSERT_TRUE(result.layout);
    EXPECT_EQ(interned, (std::vector<std::u16string>{u"a", u"b", u"c"}));
    EXPECT_EQ(result.layout->memberBySymbol(102), result.layout->member(u"b"));
    EXPECT_EQ(result.layout->memberBySymbol(7), nullptr);
    EXPECT_EQ(layout(kT).layout->members[0].symbol, -1);
    // Each member holds -1 here, yet a search for -1 must find none of them.
    EXPECT_EQ(layout(kT).layout->memberBySymbol(-1), nullptr);
}

// Such a count is stored as 0 but still takes the space of one element. The int fills 0 to 4, the
// char sits at 4, and 5 rounds up to 8.
TEST(StructLayout, KeepsCountsBelowOneAsOnePlainElement) {
    const auto result = layout(u"<S type=\"struct\"><a type=\"int\" count=\"0\"></a><b type=\"char\" count=\"-3\"></b></S>");
    ASSERT_TRUE(result.layout) << result.error;
    const MemberLayout* a = result.layout->member(u"a");
    EXPECT_EQ(a->count, 0);
    EXPECT_FALSE(a->isArray());
    EXPECT_EQ(a->totalSize, 4u);
    EXPECT_EQ(result.layout->size, 8u);
}

// Each level doubles the size of the one below, so L10 has 2^10 = 1024 bytes. The 11 lookups are
// one for each name from L10 to L0; reading every use again would take 2047.
TEST(StructLayout, ReadsANamedStructureOnceHoweverOftenItIsUsed) {
    // Ten levels of structures each holding two of the one below: without reuse the lookups
    // would double at every level.
    auto level = [](int i) {
        std::u16string name = u"L";
        for (char digit : std::to_string(i)) name.push_back(char16_t(digit));
        return name;
    };
    std::map<std::u16string, std::u16string> globals;
    globals[u"L0"] = u"<L0 type=\"struct\"><c type=\"char\"></c></L0>";
    for (int i = 1; i <= 10; ++i) {
        const std::u16string below = level(i - 1);
        const std::u16string name = level(i);
        globals[name] = u"<" + name + u" type=\"struct\"><a type=\"" + below + u"\"></a><b type=\"" + below +
                        u"\"></b></" + name + u">";
    }
    int lookups = 0;
    LayoutOptions options;
    options.lookup = [&](std::u16string_view name) -> std::optional<std::u16string> {
        ++lookups;
        // at() throws for a name outside the map, so an unexpected lookup cannot pass unnoticed.
        return globals.at(std::u16string(name));
    };
    const auto result = computeLayout(u"<S type=\"struct\"><x type=\"L10\"></x></S>", options);
    ASSERT_TRUE(result.layout) << result.error;
    EXPECT_EQ(result.layout->size, 1024u);
    EXPECT_EQ(lookups, 11);
}

// A refused value must leave the earlier packing in force, so it is read back after each attempt.
// Being a multiple of 4 is not enough, as 12 and 20 show.
TEST(StructPacking, AcceptsOneTwoFourAndMultiplesOfEight) {
    EXPECT_EQ(structPacking(), 8);
    for (int bad : {0, -8, 3, 5, 6, 7, 12, 20}) {
        EXPECT_FALSE(setStructPacking(bad)) << bad;
        EXPECT_EQ(structPacking(), 8);
    }
    for (std::int64_t good : {std::int64_t(1), std::int64_t(2), std::int64_t(4), std::int64_t(8),
                              std::int64_t(16), std::int64_t(24), std::int64_t(64), std::int64_t(1) << 40}) {
        EXPECT_TRUE(setStructPacking(good)) << good;
        EXPECT_EQ(structPacking(), good);
    }
    // A huge packing is as good as none.
    EXPECT_EQ(layout(kU, structPacking()).layout->size, 16u);
    // The setting outlasts this test, and the first check above expects the default, so a repeated
    // run needs it restored.
    EXPECT_TRUE(setStructPacking(kDefaultPacking));
}

} // namespace
} // namespace lumox::interop
