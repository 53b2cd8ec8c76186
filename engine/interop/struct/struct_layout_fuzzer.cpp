// Arbitrary type texts through the layout computation, then every element of a valid layout
// read and written, and the structure made native and read back. Named member types resolve to
// a few fixed texts, one of which contains itself, and to the input text itself.
#include "engine/interop/struct/member_value.h"
#include "engine/interop/struct/native_struct.h"

#include <cstdint>

using namespace lumox::interop;

namespace {

// Walks the layout as script access would, with base as the start of the current structure in the
// outermost buffer. A nested member passes its absolute position down, because offsets inside its
// layout start again at 0.
void exercise(const StructLayout& layout, std::vector<std::uint8_t>& bytes, std::size_t base) {
    for (const MemberLayout& m : layout.members) {
        // Capped at 64 elements per member so that huge counts do not use up the run.
        for (std::uint32_t i = 0; i < m.elements() && i < 64; ++i) {
            const std::size_t at = base + m.elementOffset(i);
            if (m.isStruct()) {
                exercise(*m.nested, bytes, at);
            } else if (!m.isPointer()) {
                // All bits set, then a fraction, so integer and floating kinds each get a value
                // that needs converting.
                writeScalar(bytes, at, m.kind, std::int64_t(-1));
                (void)readScalar(bytes, at, m.kind);
                writeScalar(bytes, at, m.kind, 1.5);
            }
        }
        (void)memberText(bytes, base, m);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text(data, data + size);
    LayoutOptions options;
    // The first byte picks a packing of 1, 2, 4, 8 or 16 and also stays part of the text.
    options.packing = size > 0 ? std::int64_t(1) << (data[0] % 5) : 8;
    options.lookup = [&text](std::u16string_view name) -> std::optional<std::u16string> {
        if (name == u"P") return u"<P type=\"struct\"><x type=\"int\"></x><s type=\"String\"></s></P>";
        if (name == u"Loop") return u"<Loop type=\"struct\"><l type=\"Loop\"></l></Loop>";
        if (name == u"Self") return text;
        return std::nullopt;
    };
    const LayoutResult result = computeLayout(text, options);
    // Layouts above 1 MiB are valid but too slow to fill and copy on each run.
    if (!result.layout || result.layout->size > (1u << 20)) return 0;
    StructImage image = StructImage::zeroed(result.layout);
    exercise(*result.layout, image.bytes, 0);
    // Cells are filled by index without regard to the member's type, so the native copy also meets
    // values that do not match the pointer kind.
    for (std::size_t i = 0; i < image.cells.size(); ++i) {
        switch (i % 5) {
        case 0: image.cells[i] = std::int64_t(i); break;
        case 1: image.cells[i] = std::u16string(u"text"); break;
        case 2: image.cells[i] = 2.5; break;
        case 3: image.cells[i] = StreamBytes{{1, 2, 3}}; break;
        default: image.cells[i] = true; break;
        }
    }
    // The conversions keep only the length, which makes the run independent of the system's code
    // page.
    const TextCodec codec = {[](std::u16string_view t) { return std::string(t.size(), 'a'); },
                             [](std::string_view t) { return std::u16string(t.size(), u'a'); }};
    if (auto native = NativeStruct::materialise(image, codec)) (void)native->readBack(image, codec);
    (void)readBackByLayout(image.bytes, result.layout);
    return 0;
}
