// Windows metafiles (".wmf", placeable or not) and enhanced metafiles (".emf"), played by GDI
// into a 24-bit image filled with the background colour. Windows only: elsewhere the codec
// table has no decoder for them.
#pragma once

#include "hostlib/image/image_codec.h"

namespace lumox::image {

#ifdef _WIN32
// The size is the placeable header's box (in its units per inch, at the screen's LOGPIXELSX/Y)
// unless options.width and options.height are both above 0. None for a file without the
// placeable header and without a size, a header whose sizes disagree with the file, a size past
// the pixel limit, or a file GDI refuses.
std::optional<DibImage> DecodeWmf(std::span<const std::uint8_t> file, const LoadOptions& options, Warnings& warnings);

// The size is the header's frame (hundredths of a millimetre, at the screen's LOGPIXELSX/Y)
// unless options.width and options.height are both above 0. None for a header whose sizes
// disagree with the file, a size past the pixel limit, or a file GDI refuses.
std::optional<DibImage> DecodeEmf(std::span<const std::uint8_t> file, const LoadOptions& options, Warnings& warnings);

inline constexpr auto kWmfDecoder = DecodeWmf;
inline constexpr auto kEmfDecoder = DecodeEmf;
#else
inline constexpr std::optional<DibImage> (*kWmfDecoder)(std::span<const std::uint8_t>, const LoadOptions&, Warnings&) = nullptr;
inline constexpr std::optional<DibImage> (*kEmfDecoder)(std::span<const std::uint8_t>, const LoadOptions&, Warnings&) = nullptr;
#endif

} // namespace lumox::image
