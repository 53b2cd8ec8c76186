// Layouts computed from type texts against the compiler's own offsetof, sizeof and alignof of the
// same C structures under each packing, in whichever tree this is built (32-bit win32 or 64-bit
// native): the win32 player passes these structures to DLLs.
#include "engine/interop/struct/struct_layout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>

#define LUMOX_STRUCTS_PACKED(N)                                                                   \
    namespace pack##N {                                                                           \
    _Pragma(LUMOX_PACK_PUSH_##N)
#define LUMOX_PACK_PUSH_1 "pack(push, 1)"
#define LUMOX_PACK_PUSH_2 "pack(push, 2)"
#define LUMOX_PACK_PUSH_4 "pack(push, 4)"
#define LUMOX_PACK_PUSH_8 "pack(push, 8)"
#define LUMOX_PACK_PUSH_16 "pack(push, 16)"

LUMOX_STRUCTS_PACKED(1)
#include "engine/interop/struct/compiler_layout_structs.inc"
#pragma pack(pop)
}
LUMOX_STRUCTS_PACKED(2)
#include "engine/interop/struct/compiler_layout_structs.inc"
#pragma pack(pop)
}
LUMOX_STRUCTS_PACKED(4)
#include "engine/interop/struct/compiler_layout_structs.inc"
#pragma pack(pop)
}
LUMOX_STRUCTS_PACKED(8)
#include "engine/interop/struct/compiler_layout_structs.inc"
#pragma pack(pop)
}
LUMOX_STRUCTS_PACKED(16)
#include "engine/interop/struct/compiler_layout_structs.inc"
#pragma pack(pop)
}

namespace lumox::interop {
namespace {

// The same structures as type texts, in the form the compiler of scripts writes them.
const std::map<std::u16string, std::u16string> kTypeTexts = {
    {u"T", u"<T type=\"struct\"><a type=\"char\"></a><b type=\"int\"></b><c type=\"char\"></c></T>"},
    {u"U", u"<U type=\"struct\"><a type=\"short\"></a><d type=\"double\"></d></U>"},
    {u"Mixed",
     u"<Mixed type=\"struct\"><c type=\"char\"></c><s type=\"short\"></s><i type=\"long\"></i>"
     u"<q type=\"int64\"></q><f type=\"float\"></f><d type=\"double\"></d>"
     u"<uc type=\"unsigned char\"></uc><p type=\"pointer\"></p><name type=\"char\" count=\"5\"></name>"
     u"<arr type=\"int\" count=\"3\"></arr><ui type=\"unsigned int\"></ui>"
     u"<last type=\"short\"></last></Mixed>"},
    {u"Inner", u"<Inner type=\"struct\"><a type=\"short\"></a><b type=\"char\"></b></Inner>"},
    {u"Outer",
     u"<Outer type=\"struct\"><c type=\"char\"></c><in type=\"Inner\"></in>"
     u"<two type=\"Inner\" count=\"2\"></two><d type=\"double\"></d><tail type=\"char\"></tail></Outer>"},
    {u"Pointers",
     u"<Pointers type=\"struct\"><c type=\"char\"></c><s type=\"String\"></s><pi type=\"int*\"></pi>"
     u"<us type=\"unsigned short\"></us><pd type=\"double*\"></pd><pin type=\"Inner*\"></pin>"
     u"<e type=\"Boolean\"></e></Pointers>"},
    {u"Deep",
     u"<Deep type=\"struct\"><c type=\"char\"></c><inner type=\"struct\"><x type=\"char\"></x>"
     u"<inner2 type=\"struct\"><y type=\"double\"></y><z type=\"char\"></z></inner2></inner>"
     u"<t type=\"short\"></t></Deep>"},
    {u"Wide", u"<Wide type=\"struct\"><c type=\"char\"></c><q type=\"int64\" count=\"2\"></q><e type=\"char\"></e></Wide>"},
};

std::shared_ptr<const StructLayout> layoutOf(const std::u16string& name, std::int64_t packing) {
    LayoutOptions options;
    options.packing = packing;
    options.lookup = [](std::u16string_view n) -> std::optional<std::u16string> {
        const auto found = kTypeTexts.find(std::u16string(n));
        if (found == kTypeTexts.end()) return std::nullopt;
        return found->second;
    };
    auto result = computeLayout(kTypeTexts.at(name), options);
    EXPECT_TRUE(result.layout) << result.error;
    return result.layout;
}

// The offset of a member reached through nested structure members, from the outermost start.
std::size_t offsetAlong(const StructLayout& layout, std::initializer_list<std::u16string_view> path) {
    const StructLayout* current = &layout;
    std::size_t offset = 0;
    for (auto name : path) {
        const MemberLayout* m = current ? current->member(name) : nullptr;
        if (!m) return std::size_t(-1);
        offset += m->offset;
        current = m->nested.get();
    }
    return offset;
}

std::size_t sizeAlong(const StructLayout& layout, std::initializer_list<std::u16string_view> path) {
    const StructLayout* current = &layout;
    const MemberLayout* m = nullptr;
    for (auto name : path) {
        m = current ? current->member(name) : nullptr;
        if (!m) return std::size_t(-1);
        current = m->nested.get();
    }
    return m->totalSize;
}

#define EXPECT_MEMBER(NS, S, layout, member, ...)                                                 \
    do {                                                                                          \
        EXPECT_EQ(offsetAlong(layout, {__VA_ARGS__}), offsetof(NS::S, member)) << #NS "::" #S "." #member; \
        EXPECT_EQ(sizeAlong(layout, {__VA_ARGS__}), sizeof(NS::S::member)) << #NS "::" #S "." #member; \
    } while (0)

#define EXPECT_STRUCT(NS, S, layout)                                                              \
    do {                                                                                          \
        EXPECT_EQ((layout).size, sizeof(NS::S)) << #NS "::" #S;                                  \
        EXPECT_EQ((layout).alignment, alignof(NS::S)) << #NS "::" #S;                            \
    } while (0)

#define CHECK_PACKING(NS, P)                                                                      \
    do {                                                                                          \
        auto t = layoutOf(u"T", P); ASSERT_TRUE(t);                                                \
        EXPECT_STRUCT(NS, T, *t);                                                                 \
        EXPECT_MEMBER(NS, T, *t, a, u"a"); EXPECT_MEMBER(NS, T, *t, b, u"b");                     \
        EXPECT_MEMBER(NS, T, *t, c, u"c");                                                        \
        auto u = layoutOf(u"U", P); ASSERT_TRUE(u);                                                \
        EXPECT_STRUCT(NS, U, *u); EXPECT_MEMBER(NS, U, *u, d, u"d");                              \
        auto m = layoutOf(u"Mixed", P); ASSERT_TRUE(m);                                            \
        EXPECT_STRUCT(NS, Mixed, *m);                                                             \
        EXPECT_MEMBER(NS, Mixed, *m, s, u"s"); EXPECT_MEMBER(NS, Mixed, *m, i, u"i");             \
        EXPECT_MEMBER(NS, Mixed, *m, q, u"q"); EXPECT_MEMBER(NS, Mixed, *m, f, u"f");             \
        EXPECT_MEMBER(NS, Mixed, *m, d, u"d"); EXPECT_MEMBER(NS, Mixed, *m, uc, u"uc");           \
        EXPECT_MEMBER(NS, Mixed, *m, p, u"p"); EXPECT_MEMBER(NS, Mixed, *m, name, u"name");       \
        EXPECT_MEMBER(NS, Mixed, *m, arr, u"arr");                                                \
        EXPECT_MEMBER(NS, Mixed, *m, ui, u"ui");                                    \
        EXPECT_MEMBER(NS, Mixed, *m, last, u"last");                                              \
        auto o = layoutOf(u"Outer", P); ASSERT_TRUE(o);                                            \
        EXPECT_STRUCT(NS, Outer, *o);                                                             \
        EXPECT_MEMBER(NS, Outer, *o, in, u"in"); EXPECT_MEMBER(NS, Outer, *o, in.b, u"in", u"b"); \
        EXPECT_MEMBER(NS, Outer, *o, two, u"two"); EXPECT_MEMBER(NS, Outer, *o, d, u"d");         \
        EXPECT_MEMBER(NS, Outer, *o, tail, u"tail");                                              \
        EXPECT_EQ(o->member(u"two")->elementOffset(1), offsetof(NS::Outer, two[1])) << #NS;      \
        auto p = layoutOf(u"Pointers", P); ASSERT_TRUE(p);                                         \
        EXPECT_STRUCT(NS, Pointers, *p);                                                          \
        EXPECT_MEMBER(NS, Pointers, *p, s, u"s"); EXPECT_MEMBER(NS, Pointers, *p, pi, u"pi");     \
        EXPECT_MEMBER(NS, Pointers, *p, us, u"us"); EXPECT_MEMBER(NS, Pointers, *p, pd, u"pd");   \
        EXPECT_MEMBER(NS, Pointers, *p, pin, u"pin");                                             \
        EXPECT_MEMBER(NS, Pointers, *p, e, u"e");         \
        auto d = layoutOf(u"Deep", P); ASSERT_TRUE(d);                                             \
        EXPECT_STRUCT(NS, Deep, *d);                                                              \
        EXPECT_MEMBER(NS, Deep, *d, inner, u"inner");                                             \
        EXPECT_MEMBER(NS, Deep, *d, inner.inner2, u"inner", u"inner2");                           \
        EXPECT_MEMBER(NS, Deep, *d, inner.inner2.z, u"inner", u"inner2", u"z");                   \
        EXPECT_MEMBER(NS, Deep, *d, t, u"t");                                                     \
        auto w = layoutOf(u"Wide", P); ASSERT_TRUE(w);                                             \
        EXPECT_STRUCT(NS, Wide, *w);                                                              \
        EXPECT_MEMBER(NS, Wide, *w, q, u"q"); EXPECT_MEMBER(NS, Wide, *w, e, u"e");               \
    } while (0)

TEST(CompilerLayout, MatchesTheCompilerUnderEveryPacking) {
    CHECK_PACKING(pack1, 1);
    CHECK_PACKING(pack2, 2);
    CHECK_PACKING(pack4, 4);
    CHECK_PACKING(pack8, 8);
    CHECK_PACKING(pack16, 16);
}

} // namespace
} // namespace lumox::interop
