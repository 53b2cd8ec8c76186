/*
 * Converts window mask lists from and to bytes; the two functions mirror each other field by
 * field, so a layout change must be made in both.
 */
#include "shell/package/window_mask_list.h"

#include "shell/package/byte_writer.h"
#include "shell/package/counted_text.h"

namespace lumox::package {

std::optional<WindowMaskList> parseWindowMasks(ByteSpan bytes) {
    ByteReader reader(bytes);
    const std::uint32_t count = reader.u32();
    // Every entry takes at least its name count and its size.
    if (!reader.ok() || count > reader.remaining() / 8) return std::nullopt;
    WindowMaskList masks;
    // The bound above keeps this in proportion to the input: 20 bytes after the count allow at
    // most 2 entries.
    masks.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        WindowMask mask;
        mask.name = readCountedText(reader);
        const std::uint32_t size = reader.u32();
        const ByteSpan data = reader.bytes(size);
        // Checked before the entry is stored; a failure also discards the entries already read.
        if (!reader.ok()) return std::nullopt;
        mask.data.assign(data.begin(), data.end());
        masks.push_back(std::move(mask));
    }
    return masks;
}

Bytes serializeWindowMasks(const WindowMaskList& masks) {
    ByteWriter writer;
    writer.u32(std::uint32_t(masks.size()));
    for (const auto& mask : masks) {
        writeCountedText(writer, mask.name);
        writer.u32(std::uint32_t(mask.data.size()));
        writer.bytes(mask.data);
    }
    return writer.take();
}

} // namespace lumox::package
