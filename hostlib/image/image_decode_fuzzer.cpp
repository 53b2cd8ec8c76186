// Feeds arbitrary bytes to one decoder that reads image files from outside, chosen by the
// target's LUMOX_IMAGE_FUZZ_* definition: the BMP decoder, the packed-DIB validator, the PNG,
// JPEG and TIFF wrappers, and the GIF, Targa, PCX and icon decoders. Each must give an image or
// none, never read or write outside its blocks, and stay within the pixel limit.
#include "hostlib/image/bmp_codec.h"
#include "hostlib/image/gif_codec.h"
#include "hostlib/image/ico_codec.h"
#include "hostlib/image/jpeg_codec.h"
#include "hostlib/image/packed_dib.h"
#include "hostlib/image/pcx_codec.h"
#include "hostlib/image/png_codec.h"
#include "hostlib/image/tga_codec.h"
#include "hostlib/image/tiff_codec.h"

#include <cstdlib>

using namespace lumox::image;

namespace {

void Check(const std::optional<DibImage>& image) {
    if (!image) return;
    // A decoded image is always consistent with its own header.
    if (image->width < 1 || image->height < 1 || image->pixels.size() != image->stride() * image->height ||
        image->pixels.size() > kMaxPixelBytes)
        std::abort();
    volatile std::uint8_t sink = 0;
    for (std::int32_t y = 0; y < image->height; y += 97) sink = sink + PixelColour(*image, image->width - 1, y).red;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    [[maybe_unused]] Warnings warnings;
#if defined(LUMOX_IMAGE_FUZZ_BMP)
    Check(DecodeBmp(input));
#elif defined(LUMOX_IMAGE_FUZZ_DIB)
    Check(ImageFromDib(input));
#elif defined(LUMOX_IMAGE_FUZZ_PNG)
    Check(DecodePng(input, 0xFFFFFF, warnings));
#elif defined(LUMOX_IMAGE_FUZZ_JPEG)
    Check(DecodeJpeg(input, warnings));
#elif defined(LUMOX_IMAGE_FUZZ_TIFF)
    Check(DecodeTiff(input, 0, 0x808080, warnings));
    if (TiffPageCount(input, warnings) > 1) Check(DecodeTiff(input, 1, 0, warnings));
#elif defined(LUMOX_IMAGE_FUZZ_GIF)
    Check(DecodeGif(input, 0, 0xFFFFFF));
    if (const std::int64_t frames = GifFrameCount(input); frames > 1) Check(DecodeGif(input, frames - 1, 0));
#elif defined(LUMOX_IMAGE_FUZZ_TGA)
    Check(DecodeTga(input, 0x808080));
#elif defined(LUMOX_IMAGE_FUZZ_PCX)
    Check(DecodePcx(input));
#elif defined(LUMOX_IMAGE_FUZZ_ICO)
    Check(DecodeIco(input, 0, 0, 0xFFFFFF, warnings));
    Check(DecodeIco(input, 256, 256, 0, warnings));
#else
#error "a fuzz target of the image family names its decoder"
#endif
    return 0;
}
