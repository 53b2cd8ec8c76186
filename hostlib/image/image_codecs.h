// The codec table: a codec is chosen by the file's extension, compared without regard to case.
// Each entry offers load, save (or refuses it) and a frame count.
#pragma once

#include "hostlib/image/image_codec.h"

#include <string>
#include <string_view>

namespace lumox::image {

struct ImageCodec {
    std::string_view extension;   // with its dot, lower case
    std::int64_t defaultOption;   // the save option when none is given
    // Null while the format has no decoder in this build: load gives none then.
    std::optional<DibImage> (*load)(std::span<const std::uint8_t> file, const LoadOptions& options, Warnings& warnings);
    // Null for a format that is not saved.
    std::optional<Bytes> (*save)(const DibImage& image, const SaveOptions& options, Warnings& warnings);
    // Null for a single-frame format.
    std::int64_t (*count)(std::span<const std::uint8_t> file, Warnings& warnings);
};

// The codec of the path's extension; null when it has none.
const ImageCodec* CodecForPath(std::string_view path);

// The largest image file read.
constexpr std::size_t kMaxImageFileBytes = 512u * 1024 * 1024;

// The image of a file (its codec chosen by extension); none without a codec or decoder, for an
// unreadable file or a damaged one.
std::optional<DibImage> LoadImageFile(const std::string& path, const LoadOptions& options, Warnings& warnings);

// The frame count of a file's codec (the directories of a TIFF file, 0 when it cannot be read);
// none without a codec or decoder.
std::optional<std::int64_t> ImageFrameCount(const std::string& path, Warnings& warnings);

} // namespace lumox::image
