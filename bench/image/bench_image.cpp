// Megapixels per second of the JPEG, PNG, TIFF and GIF decoders on one 12-megapixel picture
// (4000 × 3000), and of zoom (to 3000 × 2250) and blur on it, each the best of three runs. The
// files are made first: JPEG (quality 90) and PNG (level 5) by the family's own encoders, TIFF
// (LZW, RGB) by libtiff, GIF (256 grey levels, LZW kept to literal codes: a clear code every 254
// pixels) written here. Natively the same files are also decoded by djpeg, pngtopnm, tiff2rgba
// and giftopnm (their times include starting the process).
#include "hostlib/image/image_codecs.h"
#include "hostlib/image/convolution.h"
#include "hostlib/image/geometry.h"
#include "hostlib/image/image_save.h"
#include "hostlib/streams/byte_file.h"

#include <tiffio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

using namespace lumox::image;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr double kMegapixels = kWidth * kHeight / 1e6;

double Seconds(const std::function<bool()>& work) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        if (!work()) return -1;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// A photograph-like picture: smooth gradients with a little deterministic noise.
DibImage Picture() {
    DibImage image = *NewDibImage(kWidth, kHeight, 24);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = image.rowFromTop(y);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245 + 12345;
            const int n = static_cast<int>(noise >> 28) - 8;
            row[3 * x] = static_cast<std::uint8_t>(std::clamp(x * 255 / kWidth + n, 0, 255));
            row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(y * 255 / kHeight + n, 0, 255));
            row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(((x + y) / 16) % 256 + n, 0, 255));
        }
    }
    return image;
}

bool WriteTiff(const DibImage& image, const std::string& path) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
    std::vector<std::uint8_t> rgb(kWidth * 3);
    bool ok = true;
    for (int y = 0; y < kHeight && ok; ++y) {
        const std::uint8_t* row = image.rowFromTop(y);
        for (int x = 0; x < kWidth; ++x) {
            rgb[3 * x] = row[3 * x + 2];
            rgb[3 * x + 1] = row[3 * x + 1];
            rgb[3 * x + 2] = row[3 * x];
        }
        ok = TIFFWriteScanline(tiff, rgb.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

// A GIF of the picture's green channel with a grey table, its LZW codes all literals (9 bits,
// a clear code before the table would grow), so that writing it needs no compressor.
bool WriteGif(const DibImage& image, const std::string& path) {
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); out.push_back(static_cast<std::uint8_t>(v >> 8)); };
    put16(kWidth);
    put16(kHeight);
    out.insert(out.end(), {0xF7, 0, 0});
    for (int i = 0; i < 256; ++i) out.insert(out.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)});
    out.push_back(0x2C);
    put16(0); put16(0); put16(kWidth); put16(kHeight);
    out.push_back(0);
    out.push_back(8);  // minimum code size
    std::vector<std::uint8_t> codes;
    std::uint32_t bits = 0;
    int count = 0;
    auto emit = [&](unsigned code) {
        bits |= code << count;
        count += 9;
        while (count >= 8) { codes.push_back(static_cast<std::uint8_t>(bits)); bits >>= 8; count -= 8; }
    };
    int sinceClear = 0;
    emit(256);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (sinceClear == 254) { emit(256); sinceClear = 0; }
            emit(image.rowFromTop(y)[3 * x + 1]);
            ++sinceClear;
        }
    emit(257);
    if (count > 0) codes.push_back(static_cast<std::uint8_t>(bits));
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), codes.begin() + static_cast<std::ptrdiff_t>(at), codes.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return lumox::streams::saveBytesToFile(path, out);
}

void Report(const char* what, double ours, const std::string& tool, double theirs) {
    std::printf("%-5s %7.1f Mpixel/s (%.3f s)", what, ours > 0 ? kMegapixels / ours : 0.0, ours);
    if (theirs > 0) std::printf("   %-10s %7.1f Mpixel/s (%.3f s)", tool.c_str(), kMegapixels / theirs, theirs);
    std::printf("\n");
}

} // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() / "lumox-bench-image";
    std::filesystem::create_directories(folder);
    const std::string jpeg = (folder / "picture.jpg").string();
    const std::string png = (folder / "picture.png").string();
    const std::string tiff = (folder / "picture.tif").string();
    const std::string gif = (folder / "picture.gif").string();
    const DibImage picture = Picture();
    Warnings warnings;
    if (!SaveImageFile(picture, jpeg, 90, std::nullopt, warnings) || !SaveImageFile(picture, png, 5, std::nullopt, warnings) ||
        !WriteTiff(picture, tiff) || !WriteGif(picture, gif)) {
        std::printf("bench-image: the files could not be made in %s\n", folder.string().c_str());
        return 1;
    }
    auto decode = [&](const std::string& path) {
        return [&warnings, path] { return LoadImageFile(path, {}, warnings).has_value(); };
    };
    auto tool = [](const std::string& command) {
#ifdef _WIN32
        (void)command;
        return -1.0;  // the Debian tools run natively only
#else
        return Seconds([command] { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; });
#endif
    };
    const std::string scratch = (folder / "scratch.tif").string();
    std::printf("decoding a %dx%d picture (%.0f megapixels)\n", kWidth, kHeight, kMegapixels);
    Report("JPEG", Seconds(decode(jpeg)), "djpeg", tool("djpeg -outfile /dev/null '" + jpeg + "'"));
    Report("PNG", Seconds(decode(png)), "pngtopnm", tool("pngtopnm '" + png + "'"));
    Report("TIFF", Seconds(decode(tiff)), "tiff2rgba", tool("tiff2rgba '" + tiff + "' '" + scratch + "'"));
    Report("GIF", Seconds(decode(gif)), "giftopnm", tool("giftopnm '" + gif + "'"));
    auto filter = [&picture](bool (*run)(DibImage&)) {
        return Seconds([&picture, run] {
            DibImage copy = picture;
            return run(copy);
        });
    };
    Report("zoom", filter([](DibImage& image) { return Zoom(image, 3000, 2250); }), "", -1);
    Report("blur", filter(Blur), "", -1);
    std::filesystem::remove_all(folder);
    return 0;
}
