/*
 * Picks the codec by the path's extension and encodes the whole image in memory. Only complete
 * bytes reach ReplaceFileWith, so a failed encoding never touches the target file.
 */
#include "hostlib/image/image_save.h"

#include "hostlib/image/file_replace.h"
#include "hostlib/image/image_codecs.h"

namespace lumox::image {

bool SaveImageFile(const DibImage& image, const std::string& path, std::optional<std::int64_t> option,
                   std::optional<ColourRef> transparent, Warnings& warnings) {
    const ImageCodec* codec = CodecForPath(path);
    if (!codec || !codec->save) return false;
    const auto bytes = codec->save(image, SaveOptions{option.value_or(codec->defaultOption), transparent}, warnings);
    return bytes && ReplaceFileWith(path, *bytes);
}

} // namespace lumox::image
