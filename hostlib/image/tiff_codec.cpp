// libtiff reads from memory through client procedures, with its own allocations capped at the
// pixel limit and its messages turned into warnings instead of standard error.
#include "hostlib/image/tiff_codec.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace lumox::image {
namespace {

// The client handle behind libtiff's callbacks. It borrows the bytes and the warnings list, and
// must outlive the TIFF handle that points to it, so callers declare it first.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    std::uint64_t at = 0;
    Warnings* warnings = nullptr;
};

// Gives a short count at the end of the data, and 0 when a seek has left the position beyond it.
tmsize_t Read(thandle_t handle, void* data, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0 || file->at >= file->bytes.size()) return 0;
    const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), file->bytes.size() - file->at);
    std::memcpy(data, file->bytes.data() + file->at, static_cast<std::size_t>(count));
    file->at += count;
    return static_cast<tmsize_t>(count);
}
tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }
toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = file->at;
    else if (whence == SEEK_END) base = file->bytes.size();
    // Offsets are unsigned, so a sum that would wrap is refused and the position stays as it was.
    // Positions past the end are accepted here and dealt with by Read.
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    file->at = base + offset;
    return file->at;
}
// The bytes belong to the caller, so there is nothing to release.
int Close(thandle_t) { return 0; }
toff_t Size(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
// Zero tells libtiff that no mapping is available.
int Map(thandle_t, void**, toff_t*) { return 0; }
void Unmap(thandle_t, void*, toff_t) {}

int OnMessage(TIFF*, void* user, const char* module, const char* format, va_list args) {
    char text[512];
    // Longer messages are cut to 511 characters and the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    // Appending can throw when memory runs out, and an exception must not pass through libtiff's C
    // frames.
    try {
        static_cast<MemoryFile*>(user)->warnings->push_back(std::string("TIFF: ") + (module ? module : "") +
                                                            (module ? ": " : "") + text);
    } catch (...) {  // a lost message is harmless
    }
    return 1;  // handled: nothing goes to standard error
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// The handlers are set on this one handle rather than globally, so messages reach the warnings of
// the call that opened it. The result is null when opening fails.
TiffHandle OpenTiff(MemoryFile& file) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxPixelBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnMessage, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnMessage, &file);
    // "m": never map the file; the memory procedures serve every read.
    TIFF* tiff = TIFFClientOpenExt("image", "rm", &file, Read, Write, Seek, Close, Size, Map, Unmap, options);
    // libtiff copies the settings while opening, so the options can go whether or not it
    // succeeded.
    TIFFOpenOptionsFree(options);
    return TiffHandle(tiff);
}

} // namespace

std::optional<DibImage> DecodeTiff(std::span<const std::uint8_t> bytes, std::int64_t page, ColourRef background,
                                   Warnings& warnings) {
    MemoryFile file{bytes, 0, &warnings};
    const TiffHandle tiff = OpenTiff(file);
    // The upper bound keeps the cast to a 32-bit directory number from wrapping to some other
    // page.
    if (!tiff || page < 0 || page > 0xFFFFFFFE) return std::nullopt;
    // Opening in read mode has already loaded directory 0, so only later pages need a switch.
    if (page > 0 && !TIFFSetDirectory(tiff.get(), static_cast<tdir_t>(page))) return std::nullopt;
    char message[1024] = "";
    // Asks beforehand whether the RGBA interface can convert this page; if not, libtiff puts the
    // reason in the buffer.
    if (!TIFFRGBAImageOK(tiff.get(), message)) {
        warnings.push_back(std::string("TIFF: ") + message);
        return std::nullopt;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    // The RGBA raster is the larger of the two blocks.
    if (!FitsPixelLimit(width, height, 32)) return std::nullopt;
    // The size check above has to come first, because both this image and the raster are allocated
    // from dimensions the file supplies.
    auto image = NewDibImage(width, height, 24);
    if (!image) return std::nullopt;
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    // A bottom-left origin gives the rows in the order the DIB stores them, so none need flipping.
    // The final 1 makes libtiff stop at the first read error, so a damaged page fails instead of
    // coming back partly filled.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_BOTLEFT, 1))
        return std::nullopt;
    // The interface gives premultiplied alpha: the background shows through by (255 - a).
    const unsigned backgroundBlue = ComponentOf(background, 16);
    const unsigned backgroundGreen = ComponentOf(background, 8);
    const unsigned backgroundRed = ComponentOf(background, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t* in = raster.data() + static_cast<std::size_t>(y) * width;
        std::uint8_t* out = image->pixels.data() + static_cast<std::size_t>(y) * image->stride();  // bottom row first
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t p = in[x];
            const unsigned clear = 255 - TIFFGetA(p);
            // Adding 127 before dividing rounds to nearest. For a blue of 100 at alpha 128 over a
            // background blue of 204, clear is 127, the background adds (25908 + 127) / 255 = 102,
            // and the result is 202. The cap stops a colour larger than its alpha from wrapping in
            // the byte.
            out[3 * x] = static_cast<std::uint8_t>(std::min(255u, TIFFGetB(p) + (backgroundBlue * clear + 127) / 255));
            out[3 * x + 1] = static_cast<std::uint8_t>(std::min(255u, TIFFGetG(p) + (backgroundGreen * clear + 127) / 255));
            out[3 * x + 2] = static_cast<std::uint8_t>(std::min(255u, TIFFGetR(p) + (backgroundRed * clear + 127) / 255));
        }
    }
    return image;
}

std::int64_t TiffPageCount(std::span<const std::uint8_t> bytes, Warnings& warnings) {
    MemoryFile file{bytes, 0, &warnings};
    const TiffHandle tiff = OpenTiff(file);
    if (!tiff) return 0;
    // Counts by following the chain of directories without decoding pixels, so a page that is
    // counted may still fail to decode.
    return TIFFNumberOfDirectories(tiff.get());
}

} // namespace lumox::image
