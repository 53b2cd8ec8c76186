// The script class Image: one bitmap of the image model an instance owns. The class object
// loads images and counts frames; instances save themselves and tell their size and depth.
#pragma once

#include "engine/value/value.h"
#include "hostlib/image/dib_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumox {

struct Engine;

// Binds the class object to the global `Image`.
void RegisterImageClass(Engine& engine);

// A new Image value holding the image; null when the class is not bound.
Value NewImageValue(Engine& engine, image::DibImage picture);
// A new Image value from a packed DIB (the clipboard's, a TWAIN transfer's); null when the
// block does not validate.
Value ImageValueFromPackedDib(Engine& engine, std::span<const std::uint8_t> block);
// The image an Image value holds; null for any other value.
const image::DibImage* ImageOfValue(const Value& value);
// The packed DIB of an Image value; none for any other value.
std::optional<std::vector<std::uint8_t>> PackedDibOfValue(const Value& value);

} // namespace lumox
