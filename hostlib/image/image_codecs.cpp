/*
 * Chooses a codec by file extension and runs it on the file's bytes, read whole into memory. Small
 * adapters give the decoders and encoders, whose parameters differ, the common signatures of
 * ImageCodec, and kCodecs ties them to extensions. LoadImageFile and ImageFrameCount both go
 * through CodecForPath and refuse an entry without a decoder before the file is opened. The
 * content plays no part in the choice: a PNG named .bmp goes to the BMP decoder.
 */
#include "hostlib/image/image_codecs.h"

#include "hostlib/image/bmp_codec.h"
#include "hostlib/image/gif_codec.h"
#include "hostlib/image/ico_codec.h"
#include "hostlib/image/jpeg_codec.h"
#include "hostlib/image/metafile_codec.h"
#include "hostlib/image/pcx_codec.h"
#include "hostlib/image/png_codec.h"
#include "hostlib/image/tga_codec.h"
#include "hostlib/image/tiff_codec.h"
#include "hostlib/streams/byte_file.h"

#include <array>
#include <cctype>

namespace lumox::image {
namespace {

std::optional<DibImage> LoadBmp(std::span<const std::uint8_t> file, const LoadOptions&, Warnings&) {
    return DecodeBmp(file);
}
std::optional<Bytes> SaveBmp(const DibImage& image, const SaveOptions&, Warnings&) { return EncodeBmp(image); }

std::optional<DibImage> LoadJpeg(std::span<const std::uint8_t> file, const LoadOptions&, Warnings& warnings) {
    return DecodeJpeg(file, warnings);
}
// The general option is the JPEG quality here; the transparent colour is not passed on.
std::optional<Bytes> SaveJpeg(const DibImage& image, const SaveOptions& options, Warnings& warnings) {
    return EncodeJpeg(image, options.option, warnings);
}

std::optional<DibImage> LoadPng(std::span<const std::uint8_t> file, const LoadOptions& options, Warnings& warnings) {
    return DecodePng(file, options.background, warnings);
}
std::optional<Bytes> SavePng(const DibImage& image, const SaveOptions& options, Warnings& warnings) {
    return EncodePng(image, options.option, options.transparent, warnings);
}

// The page is given in the width position.
std::optional<DibImage> LoadTiff(std::span<const std::uint8_t> file, const LoadOptions& options, Warnings& warnings) {
    return DecodeTiff(file, options.width, options.background, warnings);
}

std::optional<DibImage> LoadTga(std::span<const std::uint8_t> file, const LoadOptions& options, Warnings&) {
    return DecodeTga(file, options.background);
}
std::optional<DibImage> LoadPcx(std::span<const std::uint8_t> file, const LoadOptions&, Warnings&) {
    return DecodePcx(file);
}

// The frame is given in the width position.
std::optional<DibImage> LoadGif(std::span<const std::uint8_t> file, const LoadOptions& options, Warnings&) {
    return DecodeGif(file, options.width, options.background);
}
std::int64_t CountGif(std::span<const std::uint8_t> file, Warnings&) { return GifFrameCount(file); }

std::optional<DibImage> LoadIco(std::span<const std::uint8_t> file, const LoadOptions& options, Warnings& warnings) {
    return DecodeIco(file, options.width, options.height, options.background, warnings);
}

// The columns are extension, default save option, load, save and count. Extensions must be lower
// case, since the search compares them with a lowered copy; a format with two spellings needs an
// entry for each.
constexpr std::array kCodecs{
    ImageCodec{".bmp", 0, LoadBmp, SaveBmp, nullptr},
    ImageCodec{".jpg", 100, LoadJpeg, SaveJpeg, nullptr},
    ImageCodec{".jpeg", 100, LoadJpeg, SaveJpeg, nullptr},
    ImageCodec{".png", 5, LoadPng, SavePng, nullptr},
    ImageCodec{".gif", 0, LoadGif, nullptr, CountGif},
    ImageCodec{".tif", 0, LoadTiff, nullptr, TiffPageCount},
    ImageCodec{".tiff", 0, LoadTiff, nullptr, TiffPageCount},
    ImageCodec{".tga", 0, LoadTga, nullptr, nullptr},
    ImageCodec{".pcx", 0, LoadPcx, nullptr, nullptr},
    ImageCodec{".ico", 0, LoadIco, nullptr, nullptr},
    ImageCodec{".wmf", 0, kWmfDecoder, nullptr, nullptr},
    ImageCodec{".emf", 0, kEmfDecoder, nullptr, nullptr},
};

// The size cap applies to loading and counting alike.
std::optional<Bytes> ReadImageFile(const std::string& path) {
    return streams::readBytesFromFile(path, kMaxImageFileBytes);
}

} // namespace

const ImageCodec* CodecForPath(std::string_view path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t separator = path.find_last_of("/\\");
    // A dot before the last separator belongs to a directory: in C:\pics.old\photo the dot is at 7
    // and the separator at 11, so there is no extension.
    if (dot == std::string_view::npos || (separator != std::string_view::npos && separator > dot)) return nullptr;
    std::string extension(path.substr(dot));
    // tolower is undefined for negative values, which a plain char above 127 can be; hence the
    // cast to unsigned char.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The pointer returned leads into the static table, so callers may keep it and must not free
    // it.
    for (const ImageCodec& codec : kCodecs)
        if (codec.extension == extension) return &codec;
    return nullptr;
}

std::optional<DibImage> LoadImageFile(const std::string& path, const LoadOptions& options, Warnings& warnings) {
    const ImageCodec* codec = CodecForPath(path);
    // A known extension can still lack a decoder in this build, so both pointers are tested.
    if (!codec || !codec->load) return std::nullopt;
    const auto bytes = ReadImageFile(path);
    if (!bytes) return std::nullopt;
    return codec->load(*bytes, options, warnings);
}

std::optional<std::int64_t> ImageFrameCount(const std::string& path, Warnings& warnings) {
    const ImageCodec* codec = CodecForPath(path);
    if (!codec || !codec->load) return std::nullopt;
    // Answered from the extension alone, without opening the file: even a .bmp that does not exist
    // counts 1.
    if (!codec->count) return 1;
    const auto bytes = ReadImageFile(path);
    // An unreadable file gives 0, which callers can tell from the empty result of an unknown
    // format.
    return bytes ? codec->count(*bytes, warnings) : 0;
}

} // namespace lumox::image
