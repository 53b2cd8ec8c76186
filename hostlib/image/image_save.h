// Saving an image through the codec of the file's extension.
#pragma once

#include "hostlib/image/image_codec.h"

#include <string>

namespace lumox::image {

// Writes the image with the codec of the path's extension and `option` (the codec's default
// when none is given); the transparent colour is PNG's tRNS. False without a codec, for a codec
// that does not save, or when the file cannot be written; the file is written beside the target
// and replaces it only when complete, so a failed save leaves an existing file as it was.
bool SaveImageFile(const DibImage& image, const std::string& path, std::optional<std::int64_t> option,
                   std::optional<ColourRef> transparent, Warnings& warnings);

} // namespace lumox::image
