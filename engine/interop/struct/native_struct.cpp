/*
 * Turns a structure image into native memory that C code can use, and reads that memory back into
 * an image afterwards. Materialising copies the bytes into a first block, then walks the pointer
 * elements and gives each a block, a nested native structure, a plain number or null. The object
 * owns that memory, so it must outlive the native call and the read back. Reading back takes the
 * model image to decide what form each pointer value returns in, and follows only addresses the
 * object handed out itself. Memory from elsewhere goes through the foreign readers, which return
 * pointers as numbers or null.
 */
#include "engine/interop/struct/native_struct.h"

#include "engine/interop/struct/member_value.h"
#include "engine/interop/struct/pointer_rules.h"

#include <cstring>
#include <new>

namespace lumox::interop {

namespace {

// memcpy, since a packed layout may place a pointer at an unaligned address.
void storePointer(std::uint8_t* at, std::uintptr_t p) { std::memcpy(at, &p, sizeof p); }

std::uintptr_t loadPointer(const std::uint8_t* at) {
    std::uintptr_t p;
    std::memcpy(&p, at, sizeof p);
    return p;
}

// Text behind a pointer to short is UTF-16; behind other pointers it goes through the ANSI codec.
bool isWidePointee(std::uint32_t kind) {
    const std::uint32_t pointee = pointeeKind(kind);
    return pointee == KIND_SHORT || pointee == KIND_UNSIGNED_SHORT;
}

bool isRealPointee(std::uint32_t kind) {
    const std::uint32_t pointee = pointeeKind(kind);
    return pointee == KIND_FLOAT || pointee == KIND_DOUBLE;
}

// Calls visit(member, elementOffset, elementSlot) for every pointer element of a layout placed
// at byteBase with its cells from slotBase, through nested structure members.
template <typename Visit>
bool forEachPointer(const StructLayout& layout, std::size_t byteBase, std::size_t slotBase, Visit&& visit) {
    for (const MemberLayout& member : layout.members) {
        if (member.slotsPerElement == 0) continue; // no pointers inside
        // Array members repeat the visit per element, advancing the byte offset and the cell slot
        // together. A nested structure passes both on as the new bases, so its inner positions
        // stay relative to its own layout.
        for (std::uint32_t i = 0; i < member.elements(); ++i) {
            const std::size_t offset = byteBase + member.elementOffset(i);
            const std::size_t slot = slotBase + member.elementSlot(i);
            if (member.isPointer()) {
                if (!visit(member, offset, slot)) return false;
            } else if (member.isStruct()) {
                if (!forEachPointer(*member.nested, offset, slot, visit)) return false;
            }
        }
    }
    return true;
}

// Must hold before forEachPointer runs on an image: the walk takes offsets and slots from the
// layout and does not check them against bytes or cells.
bool fitsImage(const StructImage& image) {
    return image.layout && image.bytes.size() == image.layout->size &&
           image.cells.size() == image.layout->slotCount;
}

} // namespace

std::uint8_t* NativeStruct::blockHolding(const void* source, std::size_t count, std::size_t size) {
    Block block;
    // At least one byte is allocated so that an empty block still has a real address, and the
    // trailing () zeroes it, which supplies the NUL after copied text. The recorded size stays 0
    // for an empty block.
    block.memory.reset(new std::uint8_t[size == 0 ? 1 : size]());
    block.size = size;
    // scalarBlock passes a null source with count 0, which memcpy must not be given.
    if (count) std::memcpy(block.memory.get(), source, count);
    std::uint8_t* start = block.memory.get();
    blocks_.push_back(std::move(block));
    // The first block is the structure itself and stays out of pointees_. An index is kept because
    // it stays right when blocks_ grows.
    if (blocks_.size() > 1) pointees_[reinterpret_cast<std::uintptr_t>(start)] = blocks_.size() - 1;
    return start;
}

std::uint8_t* NativeStruct::scalarBlock(std::uint32_t kind, const NumberValue& value) {
    std::uint8_t* block = blockHolding(nullptr, 0, scalarWidth(kind));
    writeScalar(std::span(block, scalarWidth(kind)), 0, kind, value);
    return block;
}

std::unique_ptr<NativeStruct> NativeStruct::materialise(const StructImage& image, const TextCodec& codec) {
    return materialiseAt(image, codec, 0);
}

std::unique_ptr<NativeStruct> NativeStruct::materialiseAt(const StructImage& image, const TextCodec& codec,
                                                          std::size_t depth) {
    // Depth grows by one per followed pointer, not per inline structure, and bounds the recursion
    // on long chains of images. Going past it fails the whole materialisation.
    if (!fitsImage(image) || depth > kMaxPointerDepth) return nullptr;
    std::unique_ptr<NativeStruct> native(new NativeStruct);
    try {
        native->blockHolding(image.bytes.data(), image.bytes.size(), image.bytes.size());
        const bool filled = forEachPointer(*image.layout, 0, 0, [&](const MemberLayout& member, std::size_t offset,
                                                                    std::size_t slot) {
            // storePointer writes sizeof(void*) bytes, so a 4-byte slot in a 64-bit process would
            // have its neighbour overwritten.
            if (member.elementSize != sizeof(void*)) return false; // laid out for another machine
            return native->fillPointer(member, image.cells[slot], native->data() + offset, codec, depth);
        });
        if (!filled) return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return native;
}

bool NativeStruct::fillPointer(const MemberLayout& member, const PointerCell& cell, std::uint8_t* at,
                               const TextCodec& codec, std::size_t depth) {
    const std::uint32_t width = pointeeWidth(member.kind);
    const std::uint32_t pointee = pointeeKind(member.kind);
    const std::uint8_t* block = nullptr;
    std::uintptr_t number = 0; // a plain pointer given as a number
    if (const auto* nested = std::get_if<StructImagePtr>(&cell)) {
        if (*nested) {
            auto copy = materialiseAt(**nested, codec, depth + 1);
            // A nested failure travels up through forEachPointer, so the caller gets nullptr
            // rather than a half-filled structure.
            if (!copy) return false;
            block = copy->data();
            // Moving the unique_ptr does not move the structure it owns, so the address taken
            // above stays valid and serves as the key for reading back.
            structs_[reinterpret_cast<std::uintptr_t>(block)] = std::move(copy);
        }
    } else if (const auto* stream = std::get_if<StreamBytes>(&cell)) {
        block = blockHolding(stream->bytes.data(), stream->bytes.size(), stream->bytes.size());
    } else if (const auto* integer = std::get_if<std::int64_t>(&cell); integer && width == 0) {
        // Without a pointee width the integer is the address itself; with one, the next branch
        // stores the integer in a block and points at that.
        number = static_cast<std::uintptr_t>(*integer);
    } else if (integer || std::holds_alternative<bool>(cell)) {
        const std::int64_t value = integer ? *integer : std::int64_t(std::get<bool>(cell));
        // A boolean through a pointer without a scalar pointee becomes a 4-byte BOOL.
        block = scalarBlock(width == 0 ? std::uint32_t(KIND_BOOLEAN) : pointee, value);
    } else if (const auto* real = std::get_if<double>(&cell)) {
        // A double for any other pointee leaves block unset, and the member becomes null.
        if (isRealPointee(member.kind)) block = scalarBlock(pointee, *real);
    } else if (const auto* text = std::get_if<std::u16string>(&cell)) {
        if (isWidePointee(member.kind)) {
            // "ab" copies 4 bytes into a 6-byte block; the last two are the zero terminator.
            block = blockHolding(text->data(), 2 * text->size(), 2 * (text->size() + 1));
        } else {
            const std::string ansi = codec.toAnsi ? codec.toAnsi(*text) : std::string();
            block = blockHolding(ansi.data(), ansi.size(), ansi.size() + 1);
        }
    }
    storePointer(at, block ? reinterpret_cast<std::uintptr_t>(block) : number);
    return true;
}

std::span<const std::uint8_t> NativeStruct::knownBytes(std::uintptr_t p) const {
    // upper_bound finds the first block starting after p, so the one before it is the only
    // candidate. For an 8-byte block at 1000, 1003 gives the 5 bytes from offset 3, while 1008 is
    // outside and gives none.
    auto after = pointees_.upper_bound(p);
    if (after == pointees_.begin()) return {};
    const Block& block = blocks_[std::prev(after)->second];
    const std::uintptr_t offset = p - std::prev(after)->first;
    if (offset >= block.size) return {};
    return {block.memory.get() + offset, block.size - offset};
}

// The model cell, the value that was passed in, selects the result form. Native code may have
// replaced the pointer; where its target cannot be read in that form, the address comes back as an
// integer.
PointerCell NativeStruct::readPointer(const MemberLayout& member, const PointerCell& model, std::uintptr_t p,
                                      const TextCodec& codec) const {
    if (p == 0) return NullValue{};
    const auto address = PointerCell(static_cast<std::int64_t>(p));
    if (const auto* nested = std::get_if<StructImagePtr>(&model)) {
        // Matches only the exact start of a nested structure; an address inside one is not found
        // and returns as a number.
        const auto copy = structs_.find(p);
        if (copy == structs_.end() || !*nested) return address;
        return std::make_shared<const StructImage>(copy->second->readBack(**nested, codec));
    }
    const std::span<const std::uint8_t> pointee = knownBytes(p);
    if (std::holds_alternative<bool>(model) || std::holds_alternative<std::int64_t>(model)) {
        const std::uint32_t width = pointeeWidth(member.kind);
        if (std::holds_alternative<bool>(model)) {
            // Uses the same BOOL fallback as fillPointer, so a boolean is read at the width it was
            // written with.
            const auto word = readScalar(pointee, 0, width == 0 ? std::uint32_t(KIND_BOOLEAN) : pointeeKind(member.kind));
            if (!word) return address;
            if (const auto* b = std::get_if<BooleanWord>(&*word)) return b->word != 0;
            if (const auto* i = std::get_if<std::int64_t>(&*word)) return *i != 0;
            return std::get<double>(*word) != 0;
        }
        if (width == 0) return address; // a plain pointer given as a number
        const auto value = readScalar(pointee, 0, pointeeKind(member.kind));
        if (!value) return address;
        if (const auto* b = std::get_if<BooleanWord>(&*value)) return std::int64_t(b->word);
        if (const auto* i = std::get_if<std::int64_t>(&*value)) return *i;
        return std::get<double>(*value);
    }
    if (std::holds_alternative<double>(model)) {
        if (!isRealPointee(member.kind)) return address;
        const auto value = readScalar(pointee, 0, pointeeKind(member.kind));
        return value ? PointerCell(std::get<double>(*value)) : address;
    }
    if (std::holds_alternative<std::u16string>(model)) {
        if (pointee.empty()) return address;
        if (isWidePointee(member.kind)) {
            std::u16string text;
            // Stops at a NUL or at the end of the block, so text that native code left
            // unterminated cannot run past it. Units are built low byte first: 0x41, 0x00 is "A".
            for (std::size_t i = 0; i + 1 < pointee.size(); i += 2) {
                const char16_t unit = char16_t(pointee[i] | pointee[i + 1] << 8);
                if (unit == 0) break;
                text += unit;
            }
            return text;
        }
        const auto* chars = reinterpret_cast<const char*>(pointee.data());
        // strnlen keeps the scan inside the block when the terminator was overwritten.
        const std::string_view ansi(chars, strnlen(chars, pointee.size()));
        return codec.fromAnsi ? codec.fromAnsi(ansi) : std::u16string(ansi.begin(), ansi.end());
    }
    if (const auto* stream = std::get_if<StreamBytes>(&model)) {
        if (pointee.empty() && !stream->bytes.empty()) return address;
        // Returns no more bytes than the stream had, and fewer when native code moved the pointer
        // forward: 10 bytes advanced by 4 give 6.
        const std::size_t n = std::min(pointee.size(), stream->bytes.size());
        return StreamBytes{std::vector<std::uint8_t>(pointee.begin(), pointee.begin() + n)};
    }
    return address;
}

StructImage NativeStruct::readBack(const StructImage& model, const TextCodec& codec) const {
    StructImage out = StructImage::zeroed(model.layout);
    if (!fitsImage(model)) return out;
    if (size() == out.bytes.size() && !out.bytes.empty()) std::memcpy(out.bytes.data(), data(), size());
    // With a different size the model's offsets could fall outside this structure's memory, so the
    // zeroed image is returned without a walk.
    if (size() != out.bytes.size() || model.layout->slotCount == 0) return out;
    forEachPointer(*model.layout, 0, 0, [&](const MemberLayout& member, std::size_t offset, std::size_t slot) {
        // Other pointer widths keep the cell that zeroed() made, because loadPointer reads
        // sizeof(void*) bytes.
        if (member.elementSize == sizeof(void*)) {
            out.cells[slot] = readPointer(member, model.cells[slot], loadPointer(data() + offset), codec);
        }
        return true;
    });
    return out;
}

namespace {

// Copies the bytes first and takes pointers from that copy. Their targets are not read, since
// nothing here knows how long they are. A size that differs from the layout gives the zeroed
// image.
StructImage readForeign(std::span<const std::uint8_t> memory, std::shared_ptr<const StructLayout> layout,
                        bool nullForZero) {
    StructImage out = StructImage::zeroed(std::move(layout));
    if (memory.size() != out.bytes.size()) return out;
    if (!memory.empty()) std::memcpy(out.bytes.data(), memory.data(), memory.size());
    forEachPointer(*out.layout, 0, 0, [&](const MemberLayout& member, std::size_t offset, std::size_t slot) {
        if (member.elementSize == sizeof(void*)) {
            const std::uintptr_t p = loadPointer(out.bytes.data() + offset);
            out.cells[slot] = p == 0 && nullForZero ? PointerCell(NullValue{})
                                                    : PointerCell(static_cast<std::int64_t>(p));
        }
        return true;
    });
    return out;
}

} // namespace

StructImage readBackForeign(std::span<const std::uint8_t> memory, const StructImage& model) {
    // A zero pointer becomes null here, matching what readPointer returns for owned structures.
    return readForeign(memory, model.layout, true);
}

StructImage readBackByLayout(std::span<const std::uint8_t> memory, std::shared_ptr<const StructLayout> layout) {
    // Without a model, a zero pointer stays the integer 0.
    return readForeign(memory, std::move(layout), false);
}

} // namespace lumox::interop
