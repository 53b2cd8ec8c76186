// Under Wine, Windows' own imaging codecs (WIC) are an independent decoder of the samples: the
// lossless formats must decode to the same pixels, JPEG within a mean difference of 2 a
// component. Transparency is composed over the same background from WIC's straight BGRA.
#include "hostlib/image/image_codecs.h"
#include "hostlib/image/tests/image_test_files.h"

#include <gtest/gtest.h>

#include <initguid.h>
#include <wincodec.h>
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

namespace lumox::image {
namespace {

using namespace testing;

constexpr ColourRef kBackground = 0xCC6633;

template <typename T>
struct ComPtr {
    T* p = nullptr;
    ~ComPtr() {
        if (p) p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
};

// The page of a file as straight BGRA rows, top first, through WIC.
bool DecodeWithWic(const std::string& path, unsigned page, std::vector<std::uint8_t>& bgra, UINT& width, UINT& height) {
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out()))))
        return false;
    const std::wstring wide(path.begin(), path.end());
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  decoder.out())))
        return false;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(page, frame.out()))) return false;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)))
        return false;
    bgra.resize(static_cast<std::size_t>(width) * height * 4);
    return SUCCEEDED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgra.size()), bgra.data()));
}

struct WicCase {
    const char* file;
    bool lossy = false;
    int tolerance = 0;  // largest difference of a component for the lossless formats
    unsigned page = 0;
};

class WicCompare : public ::testing::TestWithParam<WicCase> {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};

TEST_P(WicCompare, DecodesAsWindowsDoes) {
    const WicCase& c = GetParam();
    std::vector<std::uint8_t> bgra;
    UINT width = 0;
    UINT height = 0;
    ASSERT_TRUE(DecodeWithWic(SamplePath(c.file), c.page, bgra, width, height)) << c.file;
    Warnings warnings;
    LoadOptions options;
    options.background = kBackground;
    options.width = c.page;
    const auto image = LoadImageFile(SamplePath(c.file), options, warnings);
    ASSERT_TRUE(image) << c.file;
    ASSERT_EQ(static_cast<UINT>(image->width), width);
    ASSERT_EQ(static_cast<UINT>(image->height), height);
    int worst = 0;
    double total = 0;
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            const std::uint8_t* w = bgra.data() + (y * width + x) * 4;
            const PaletteEntry ours = PixelColour(*image, static_cast<int>(x), static_cast<int>(y));
            const int wic[3] = {ComposeOver(w[0], w[3], ComponentOf(kBackground, 16)),
                                ComposeOver(w[1], w[3], ComponentOf(kBackground, 8)),
                                ComposeOver(w[2], w[3], ComponentOf(kBackground, 0))};
            const int mine[3] = {ours.blue, ours.green, ours.red};
            for (int k = 0; k < 3; ++k) {
                worst = std::max(worst, std::abs(mine[k] - wic[k]));
                total += std::abs(mine[k] - wic[k]);
            }
        }
    }
    if (c.lossy) EXPECT_LE(total / (width * height * 3.0), 2.0) << c.file;
    else EXPECT_LE(worst, c.tolerance) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Samples, WicCompare, ::testing::Values(
    WicCase{"bmp-1bit.bmp"},
    WicCase{"bmp-4bit.bmp"},
    WicCase{"bmp-8bit.bmp"},
    WicCase{"bmp-8bit-rle.bmp"},
    WicCase{"bmp-24bit.bmp"},
    WicCase{"bmp-24bit-v5.bmp"},
    WicCase{"bmp-24bit-topdown.bmp"},
    WicCase{"bmp-16bit-555.bmp"},
    WicCase{"bmp-16bit-565.bmp"},
    WicCase{"png-grey1.png"},
    WicCase{"png-grey2.png"},
    WicCase{"png-grey4.png"},
    WicCase{"png-grey8.png"},
    WicCase{"png-grey16.png", false, 1},
    WicCase{"png-grey-alpha.png"},
    WicCase{"png-palette1.png"},
    WicCase{"png-palette2.png"},
    WicCase{"png-palette4.png"},
    WicCase{"png-palette8-trns.png"},
    WicCase{"png-rgb8.png"},
    WicCase{"png-rgb8-interlaced.png"},
    WicCase{"png-rgb16.png", false, 1},
    WicCase{"png-rgba8.png"},
    WicCase{"png-rgba16.png", false, 1},
    WicCase{"jpeg-grey.jpg", true},
    WicCase{"jpeg-rgb.jpg", true},
    WicCase{"jpeg-cmyk.jpg", true},
    WicCase{"tiff-3page.tif", false, 0, 0},
    WicCase{"tiff-3page.tif", false, 0, 2},
    WicCase{"tiff-rgba.tif", false, 1},
    // Colour-mapped Targa files are left out: Wine's decoder reads their 24-bit map entries a
    // byte out of place (ImageMagick agrees with this decoder on them).
    WicCase{"tga-type2.tga"},
    WicCase{"tga-type2-topleft.tga"},
    WicCase{"tga-type2-alpha.tga", false, 1},
    WicCase{"tga-type10.tga"},
    WicCase{"tga-type3.tga"},
    WicCase{"tga-type11.tga"},
    WicCase{"ico-16-palette.ico"},
    WicCase{"ico-sizes.ico", false, 1, 2},  // WIC's frame 2 is the 16 × 16 entry this decoder picks
    WicCase{"ico-png-entry.ico", false, 1},
    // WIC gives a GIF file's frames as stored, not composed: the first frames only.
    WicCase{"gif-interlaced.gif"},
    WicCase{"gif-3frame-previous.gif"}),
    [](const ::testing::TestParamInfo<WicCase>& info) {
        std::string name = info.param.file;
        for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name + "_" + std::to_string(info.param.page);
    });

} // namespace
} // namespace lumox::image
