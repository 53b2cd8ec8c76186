// The native copy of a structure for a DLL call ("materialise") and the reading of native memory
// back into a structure image ("read back").
//
// Materialising copies the bytes and replaces every pointer element by a real pointer to a block
// made for its value: a structure's own native copy, a StringStream's bytes, a block of the
// pointee's width for booleans, integers and doubles, a NUL-terminated ANSI or UTF-16 copy of a
// string. The NativeStruct owns every block it made and frees them all when destroyed (the
// release of a copy). Reading back follows a pointer only into a block this copy made, and never
// past its end: any other non-null pointer reads back as its integer address, for the raw
// memory readers are the only way to read an arbitrary address.
#pragma once

#include "engine/interop/struct/member_value.h"
#include "engine/interop/struct/struct_image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::interop {

// Text conversions of the engine's code-page layer.
struct TextCodec {
    std::function<std::string(std::u16string_view)> toAnsi;
    std::function<std::u16string(std::string_view)> fromAnsi;
};

// Structures reached through pointer members deeper than this are not materialised.
constexpr std::size_t kMaxPointerDepth = 64;

class NativeStruct {
public:
    NativeStruct(const NativeStruct&) = delete;
    NativeStruct& operator=(const NativeStruct&) = delete;

    // The native copy of `image`; null when the layout's pointers are not this machine's
    // pointers, when structures are nested through pointers too deeply, or when memory runs out.
    static std::unique_ptr<NativeStruct> materialise(const StructImage& image, const TextCodec& codec);

    std::uint8_t* data() { return blocks_.front().memory.get(); }
    const std::uint8_t* data() const { return blocks_.front().memory.get(); }
    std::size_t size() const { return blocks_.front().size; }

    // A new image with the model's layout from this copy's current bytes (after the call), each
    // pointer element turned into a value by the type of the model's value in the same cell.
    StructImage readBack(const StructImage& model, const TextCodec& codec) const;

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> memory;
        std::size_t size = 0;
    };

    NativeStruct() = default;
    static std::unique_ptr<NativeStruct> materialiseAt(const StructImage& image, const TextCodec& codec,
                                                       std::size_t depth);
    // A new zero-filled block of `size` bytes (allocation failure throws) starting with `count`
    // bytes of `source`; the first block made is the structure itself.
    std::uint8_t* blockHolding(const void* source, std::size_t count, std::size_t size);
    std::uint8_t* scalarBlock(std::uint32_t kind, const NumberValue& value);
    bool fillPointer(const MemberLayout& member, const PointerCell& cell, std::uint8_t* at,
                     const TextCodec& codec, std::size_t depth);
    // The bytes from p to the end of the block that holds p; empty when p is in no block.
    std::span<const std::uint8_t> knownBytes(std::uintptr_t p) const;
    PointerCell readPointer(const MemberLayout& member, const PointerCell& model, std::uintptr_t p,
                            const TextCodec& codec) const;

    std::vector<Block> blocks_;                        // blocks_[0] is the structure itself
    std::map<std::uintptr_t, std::size_t> pointees_;   // start address -> index in blocks_
    std::map<std::uintptr_t, std::unique_ptr<NativeStruct>> structs_; // by address
};

// Images from foreign native memory (a structure returned by a call, one at an address a script
// gave). The bytes are copied only when `memory` has exactly the layout's size. With a model, a
// null pointer reads back as null and any other as its integer address; by layout alone (read
// back by name) every pointer element becomes its integer address.
StructImage readBackForeign(std::span<const std::uint8_t> memory, const StructImage& model);
StructImage readBackByLayout(std::span<const std::uint8_t> memory, std::shared_ptr<const StructLayout> layout);

} // namespace lumox::interop
