// The window mask list ("RG"): u32 count, then per entry a counted name, a u32 size and that
// many bytes of mask data (none when the size is 0).
#pragma once

#include "shell/package/byte_reader.h"

#include <optional>
#include <string>
#include <vector>

namespace lumox::package {

struct WindowMask {
    std::string name;
    Bytes data;  // empty: the entry has no mask file

    bool operator==(const WindowMask&) const = default;
};

using WindowMaskList = std::vector<WindowMask>;

// None when an entry runs past the end; the count is checked against the bytes that remain
// before any entry is stored.
std::optional<WindowMaskList> parseWindowMasks(ByteSpan bytes);
Bytes serializeWindowMasks(const WindowMaskList& masks);

} // namespace lumox::package
