/*
 * Builds structure images with chosen pointer values, makes native copies of them and checks both
 * the native memory and what reads back. Several tests play the called function: they write
 * through the pointers in the copy, then call readBack with the original image as the model, whose
 * value types decide how each block is read. Others cover structures nested behind pointers,
 * inputs that materialise refuses, and memory that no NativeStruct made. Each test computes its
 * own layouts and images, so they share only the codec, the big type text and the helpers.
 */
#include "engine/interop/struct/native_struct.h"

#include "engine/interop/struct/member_value.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lumox::interop {
namespace {

// Latin-1 stands in for the code page here.
const TextCodec kCodec = {
    [](std::u16string_view text) {
        // A unit above 0xFF has no Latin-1 form and becomes '?', so the ANSI copy has as many
        // bytes as the text has units.
        std::string out;
        for (char16_t c : text) out += c < 0x100 ? char(c) : '?';
        return out;
    },
    [](std::string_view text) {
        std::u16string out;
        // The cast to an unsigned byte comes first: where char is signed, 0xE9 would otherwise
        // widen to 0xFFE9 instead of 0x00E9.
        for (char c : text) out += char16_t(std::uint8_t(c));
        return out;
    },
};

// A layout failure is reported with its error text but does not stop the test, so the caller then
// gets a null layout.
std::shared_ptr<const StructLayout> layoutOf(std::u16string_view text) {
    auto result = computeLayout(text, LayoutOptions{});
    EXPECT_TRUE(result.layout) << result.error;
    return result.layout;
}

// Fetches the pointer stored in element i of a member. The result points into memory owned by
// `native`, so it may be used only while that copy lives.
template <typename T>
T* pointerAt(NativeStruct& native, const StructLayout& layout, std::u16string_view member, std::uint32_t i = 0) {
    T* p;
    // Copied bytewise because the structure's storage is a byte array; reading it through a T**
    // would break the aliasing rules.
    std::memcpy(&p, native.data() + layout.member(member)->elementOffset(i), sizeof p);
    return p;
}

// One member for each way a pointer can be filled: narrow and wide text, integer, Boolean, double
// and float pointees, plain pointers, a byte buffer and a null. `pi` has two elements, so element
// offsets and slots are exercised too.
const char16_t kAll[] =
    u"<S type=\"struct\"><n type=\"short\"></n><s type=\"String\"></s><w type=\"unsigned short*\"></w>"
    u"<pi type=\"int*\" count=\"2\"></pi><pb type=\"Boolean*\"></pb><pd type=\"double*\"></pd>"
    u"<pf type=\"float*\"></pf><raw type=\"pointer\"></raw><flag type=\"pointer\"></flag>"
    u"<buf type=\"char*\"></buf><none type=\"char*\"></none></S>";

// Scalars live in the image's bytes, while pointer values live in its cells; that is why `n` is
// written with writeScalar and the others are assigned through slots.
StructImage allImage() {
    StructImage image = StructImage::zeroed(layoutOf(kAll));
    const StructLayout& l = *image.layout;
    writeScalar(image.bytes, l.member(u"n")->offset, KIND_SHORT, std::int64_t(-7));
    // Returns a reference, so the assignments below change the image itself.
    auto cell = [&](std::u16string_view name, std::uint32_t i = 0) -> PointerCell& {
        return image.cells[l.member(name)->elementSlot(i)];
    };
    cell(u"s") = std::u16string(u"h\u00e9llo");
    cell(u"w") = std::u16string(u"wide\u4e2d");
    cell(u"pi", 0) = std::int64_t(-2);
    // A boolean beside an integer in the same array: the block is an int either way, but the
    // cell's type decides whether it reads back as true or as 1.
    cell(u"pi", 1) = true;
    cell(u"pb") = true;
    cell(u"pd") = 2.5;
    cell(u"pf") = 0.5;
    // An integer in a plain pointer has no pointee width, so it is used as the address itself and
    // no block is made.
    cell(u"raw") = std::int64_t(0x1234);
    cell(u"flag") = false;
    // The zero in the middle shows that stream bytes go by their length and are not cut like a
    // string.
    cell(u"buf") = StreamBytes{{1, 2, 3, 0, 5}};
    cell(u"none") = NullValue{};
    return image;
}

// Looks at the native memory directly, without readBack, so a fault in making the copy cannot be
// hidden by a matching fault in reading it.
TEST(NativeStruct, MakesABlockForEveryPointerValue) {
    const StructImage image = allImage();
    const StructLayout& l = *image.layout;
    auto native = NativeStruct::materialise(image, kCodec);
    ASSERT_TRUE(native);
    ASSERT_EQ(native->size(), l.size);
    std::int16_t n;
    std::memcpy(&n, native->data(), 2);
    EXPECT_EQ(n, -7);
    EXPECT_STREQ(pointerAt<char>(*native, l, u"s"), "h\xe9llo");
    // The last character is outside Latin-1 and would be '?' after toAnsi; it survives because an
    // unsigned short pointer gets UTF-16 text.
    EXPECT_EQ(std::u16string(pointerAt<char16_t>(*native, l, u"w")), u"wide\u4e2d");
    EXPECT_EQ(*pointerAt<std::int32_t>(*native, l, u"pi", 0), -2);
    EXPECT_EQ(*pointerAt<std::int32_t>(*native, l, u"pi", 1), 1);
    EXPECT_EQ(*pointerAt<std::uint32_t>(*native, l, u"pb"), 1u);
    EXPECT_EQ(*pointerAt<double>(*native, l, u"pd"), 2.5);
    EXPECT_EQ(*pointerAt<float>(*native, l, u"pf"), 0.5f);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointerAt<void>(*native, l, u"raw")), 0x1234u);
    // Unlike an integer, a boolean in a plain pointer does get a block: four bytes, holding 0 for
    // false.
    EXPECT_EQ(*pointerAt<std::uint32_t>(*native, l, u"flag"), 0u);
    // memcmp over all five bytes, since a string comparison would stop at the zero in fourth
    // place.
    EXPECT_EQ(std::memcmp(pointerAt<char>(*native, l, u"buf"), "\1\2\3\0\5", 5), 0);
    EXPECT_EQ(pointerAt<void>(*native, l, u"none"), nullptr);
}

TEST(NativeStruct, ReadsBackWhatTheCallLeftInItsBlocks) {
    const StructImage image = allImage();
    const StructLayout& l = *image.layout;
    auto native = NativeStruct::materialise(image, kCodec);
    ASSERT_TRUE(native);
    // What a called function might do.
    pointerAt<char>(*native, l, u"s")[1] = 'E';
    // The text was five units long; a zero at index 4 ends it early, so it reads back as "wide".
    pointerAt<char16_t>(*native, l, u"w")[4] = 0;
    *pointerAt<std::int32_t>(*native, l, u"pi", 0) = 99;
    *pointerAt<std::uint32_t>(*native, l, u"pb") = 0;
    *pointerAt<double>(*native, l, u"pd") = -1.25;
    *pointerAt<float>(*native, l, u"pf") = 8.0f;
    // This byte lies after the embedded zero, so it comes back only if the whole stream length is
    // read.
    pointerAt<std::uint8_t>(*native, l, u"buf")[4] = 9;
    std::int16_t n = 42;
    std::memcpy(native->data(), &n, 2);

    const StructImage back = native->readBack(image, kCodec);
    auto cell = [&](std::u16string_view name, std::uint32_t i = 0) { return back.cells[l.member(name)->elementSlot(i)]; };
    EXPECT_EQ(std::get<std::int64_t>(*readScalar(back.bytes, 0, KIND_SHORT)), 42);
    EXPECT_EQ(cell(u"s"), PointerCell(std::u16string(u"hEllo")));
    EXPECT_EQ(cell(u"w"), PointerCell(std::u16string(u"wide")));
    EXPECT_EQ(cell(u"pi", 0), PointerCell(std::int64_t(99)));
    // The block still holds 1, and the model's cell is a boolean, so the result is true and not
    // the integer 1.
    EXPECT_EQ(cell(u"pi", 1), PointerCell(true));
    EXPECT_EQ(cell(u"pb"), PointerCell(false));
    EXPECT_EQ(cell(u"pd"), PointerCell(-1.25));
    EXPECT_EQ(cell(u"pf"), PointerCell(8.0));
    EXPECT_EQ(cell(u"raw"), PointerCell(std::int64_t(0x1234))); // the number itself
    EXPECT_EQ(cell(u"flag"), PointerCell(false));
    EXPECT_EQ(cell(u"buf"), PointerCell(StreamBytes{{1, 2, 3, 0, 9}}));
    EXPECT_EQ(cell(u"none"), PointerCell(NullValue{}));
}

// Materialising converts a value to the pointee's type where it can and leaves a null pointer
// where it cannot, without failing the whole copy.
TEST(NativeStruct, ReadsBackWhateverValueAPointerWasGiven) {
    // Cells hold what the binding put there, even values the assignment rules would refuse.
    const auto l = layoutOf(u"<S type=\"struct\"><f type=\"float*\"></f><d type=\"double*\"></d>"
                            u"<i type=\"int*\"></i><s type=\"Point*\"></s></S>");
    StructImage image = StructImage::zeroed(l);
    // Cells follow the order of the pointer members, one slot each: f, d, i, s.
    image.cells = {true, std::int64_t(3), 2.5, std::u16string(u"x")};
    auto native = NativeStruct::materialise(image, kCodec);
    ASSERT_TRUE(native);
    EXPECT_EQ(*pointerAt<float>(*native, *l, u"f"), 1.0f);
    EXPECT_EQ(*pointerAt<double>(*native, *l, u"d"), 3.0);
    EXPECT_EQ(pointerAt<void>(*native, *l, u"i"), nullptr); // a double has no int form
    // Text gets an ANSI copy even behind a structure pointer.
    EXPECT_STREQ(pointerAt<char>(*native, *l, u"s"), "x");
    const StructImage back = native->readBack(image, kCodec);
    EXPECT_EQ(back.cells[0], PointerCell(true));
    // The integer 3 was stored as the double 3.0 and comes back as a double; PointerCell equality
    // also compares the held type, so an integer 3 would not match.
    EXPECT_EQ(back.cells[1], PointerCell(3.0)); // the pointee as it reads
    EXPECT_EQ(back.cells[2], PointerCell(NullValue{}));
    EXPECT_EQ(back.cells[3], PointerCell(std::u16string(u"x")));
}

// Pointers changed by the callee are checked against the copy's own blocks, and a missing
// terminator must not carry the read beyond the block's end.
TEST(NativeStruct, NeverReadsOutsideItsOwnBlocks) {
    StructImage image = allImage();
    const StructLayout& l = *image.layout;
    auto native = NativeStruct::materialise(image, kCodec);
    ASSERT_TRUE(native);
    // The callee points members elsewhere, or fills a string to the end of its block.
    static const char foreign[] = "elsewhere";
    const auto* elsewhere = foreign;
    // Only the pointer inside the structure is replaced; the block first made for `s` is still
    // owned and freed by the copy.
    std::memcpy(native->data() + l.member(u"s")->offset, &elsewhere, sizeof elsewhere);
    std::memset(pointerAt<char>(*native, l, u"buf"), 'x', 5);
    void* null = nullptr;
    std::memcpy(native->data() + l.member(u"pd")->offset, &null, sizeof null);
    char* w = pointerAt<char>(*native, l, u"w");
    // The block holds five units and a terminator, 12 bytes in all. Filling each with 'y' (0x79)
    // leaves six units of 0x7979 and no zero, so the read has to stop at the block's end.
    std::memset(w, 'y', 2 * 6); // no terminating unit left
    const StructImage back = native->readBack(image, kCodec);
    auto cell = [&](std::u16string_view name) { return back.cells[l.member(name)->firstSlot]; };
    EXPECT_EQ(cell(u"s"), PointerCell(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(foreign))));
    EXPECT_EQ(cell(u"pd"), PointerCell(NullValue{}));
    EXPECT_EQ(cell(u"buf"), PointerCell(StreamBytes{{'x', 'x', 'x', 'x', 'x'}}));
    EXPECT_EQ(std::get<std::u16string>(cell(u"w")), std::u16string(6, u'\x7979')); // the block, no further
}

// The same inner image is placed in two cells, which checks that nested blocks belong to one
// pointer element and that a change through one does not show in the other.
TEST(NativeStruct, CopiesStructuresBehindPointersRecursively) {
    const auto inner = layoutOf(u"<In type=\"struct\"><v type=\"int\"></v><t type=\"char*\"></t></In>");
    const auto outer = layoutOf(u"<Out type=\"struct\"><c type=\"char\"></c><p type=\"In*\"></p>"
                                u"<arr type=\"struct\" count=\"2\"><q type=\"In*\"></q></arr></Out>");
    ASSERT_TRUE(inner && outer);
    auto innerImage = std::make_shared<StructImage>(StructImage::zeroed(inner));
    writeScalar(innerImage->bytes, 0, KIND_INT, std::int64_t(5));
    // Slot 0 is `t`, since the int member before it keeps its value in the bytes and takes no
    // slot.
    innerImage->cells[0] = std::u16string(u"txt");
    StructImage image = StructImage::zeroed(outer);
    image.cells[outer->member(u"p")->firstSlot] = StructImagePtr(innerImage);
    // Each `arr` element has one pointer, so element 1 has a single slot. Element 0 is left unset
    // and is expected to become a null pointer.
    image.cells[outer->member(u"arr")->elementSlot(1)] = StructImagePtr(innerImage);
    auto native = NativeStruct::materialise(image, kCodec);
    ASSERT_TRUE(native);
    auto* p = pointerAt<std::uint8_t>(*native, *outer, u"p");
    std::int32_t v;
    std::memcpy(&v, p, 4);
    EXPECT_EQ(v, 5);
    char* t;
    std::memcpy(&t, p + inner->member(u"t")->offset, sizeof t);
    EXPECT_STREQ(t, "txt");
    std::uint8_t* second;
    std::memcpy(&second, native->data() + outer->member(u"arr")->elementOffset(1), sizeof second);
    EXPECT_NE(second, p); // each element has its own copy
    EXPECT_EQ(pointerAt<void>(*native, *outer, u"arr", 0), nullptr);

    v = 77;
    // Written only through the second copy, so 77 must come from that element's own block and not
    // from the shared model image, which still says 5.
    std::memcpy(second, &v, 4);
    const StructImage back = native->readBack(image, kCodec);
    const auto& backInner = std::get<StructImagePtr>(back.cells[outer->member(u"arr")->elementSlot(1)]);
    ASSERT_TRUE(backInner);
    EXPECT_EQ(std::get<std::int64_t>(*readScalar(backInner->bytes, 0, KIND_INT)), 77);
    EXPECT_EQ(backInner->cells[0], PointerCell(std::u16string(u"txt")));
}

TEST(NativeStruct, RefusesWhatItCannotMakeSafely) {
    // A chain of structures through pointers deeper than the limit.
    const auto link = layoutOf(u"<L type=\"struct\"><next type=\"L*\"></next></L>");
    StructImagePtr chain;
    // Runs 66 times for a limit of 64, so the outermost image is at depth 0 and the innermost at
    // depth 65, one too deep. Dropping the outermost leaves the innermost at depth 64, which is
    // still accepted.
    for (std::size_t i = 0; i <= kMaxPointerDepth + 1; ++i) {
        auto image = std::make_shared<StructImage>(StructImage::zeroed(link));
        image->cells[0] = chain;
        chain = image;
    }
    EXPECT_FALSE(NativeStruct::materialise(*chain, kCodec));
    EXPECT_TRUE(NativeStruct::materialise(*std::get<StructImagePtr>(chain->cells[0]), kCodec)); // one less fits
    // Pointers laid out for another machine.
    LayoutOptions foreignPointers;
    // Picks whichever pointer size this build does not have, so the refusal is tested on both
    // 32-bit and 64-bit builds.
    foreignPointers.pointerSize = sizeof(void*) == 4 ? 8 : 4;
    const auto other = computeLayout(u"<S type=\"struct\"><p type=\"pointer\"></p></S>", foreignPointers).layout;
    EXPECT_FALSE(NativeStruct::materialise(StructImage::zeroed(other), kCodec));
    // An image whose bytes do not match its layout.
    StructImage broken = StructImage::zeroed(layoutOf(kAll));
    // One byte short is enough for a refusal.
    broken.bytes.pop_back();
    EXPECT_FALSE(NativeStruct::materialise(broken, kCodec));
}

// Foreign pointers are reported and never followed: 0xABC0 is no real allocation, and reading
// through it could crash the test.
TEST(NativeStruct, ReadsForeignMemoryAsAddresses) {
    const auto l = layoutOf(u"<S type=\"struct\"><i type=\"int\"></i><s type=\"String\"></s><z type=\"char*\"></z></S>");
    std::vector<std::uint8_t> memory(l->size, 0);
    writeScalar(memory, 0, KIND_INT, std::int64_t(3));
    const std::uintptr_t somewhere = 0xABC0;
    std::memcpy(memory.data() + l->member(u"s")->offset, &somewhere, sizeof somewhere);
    const StructImage model = StructImage::zeroed(l);
    const StructImage withModel = readBackForeign(memory, model);
    EXPECT_EQ(withModel.bytes, memory);
    EXPECT_EQ(withModel.cells[0], PointerCell(std::int64_t(0xABC0)));
    EXPECT_EQ(withModel.cells[1], PointerCell(NullValue{}));
    const StructImage byName = readBackByLayout(memory, l);
    // The null pointer that the model version reported as null is the integer 0 here, as no model
    // value gives the cell a type.
    EXPECT_EQ(byName.cells[1], PointerCell(std::int64_t(0)));
    // The wrong size copies nothing.
    memory.push_back(0);
    // One extra byte makes the sizes differ, so even the leading 3 is not copied and the image
    // stays zeroed.
    EXPECT_EQ(readBackByLayout(memory, l).bytes, std::vector<std::uint8_t>(l->size, 0));
}

} // namespace
} // namespace lumox::interop
