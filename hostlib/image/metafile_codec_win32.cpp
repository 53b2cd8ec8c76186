/*
 * Checks a metafile's header by hand, works out a pixel size, then lets GDI play the records onto
 * a DibCanvas and returns the canvas's image. Both decoders follow the same order: validate the
 * lengths, choose the size, create the canvas, make the GDI metafile, fill the background, play,
 * delete the handle. They differ in scaling: the WMF path sets up a coordinate mapping on the
 * device context, while the EMF path hands GDI a target rectangle.
 */
#include "hostlib/image/metafile_codec.h"

#include "hostlib/image/dib_canvas_win32.h"
#include "hostlib/image/windows_bitmap.h"

#include <windows.h>

namespace lumox::image {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kMetaHeaderSize = 18;          // METAHEADER, 9 words
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kEnhMetaHeaderSize = 88;       // ENHMETAHEADER without its optional tail
constexpr int kHundredthsOfMmPerInch = 2540;

// The box and frame coordinates may be negative, so they are read through a signed type of the
// same width.
std::int16_t ReadLe16Signed(const std::uint8_t* p) { return static_cast<std::int16_t>(ReadLe16(p)); }
std::int32_t ReadLe32Signed(const std::uint8_t* p) { return static_cast<std::int32_t>(ReadLe32(p)); }

struct ScreenResolution {
    int x = 96;
    int y = 96;
};
// Without a screen device context the result stays at 96 by 96.
ScreenResolution ScreenPixelsPerInch() {
    ScreenResolution resolution;
    if (HDC screen = GetDC(nullptr)) {
        resolution.x = GetDeviceCaps(screen, LOGPIXELSX);
        resolution.y = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return resolution;
}

// A length in units of `perInch` as screen pixels, rounded; computed in 64 bits.
std::int64_t ToPixels(std::int64_t length, std::int64_t perInch, int pixelsPerInch) {
    // Adding half the divisor rounds to nearest for positive lengths: 1000 units at 1440 per inch
    // and 96 pixels per inch give (96000 + 720) / 1440 = 67.
    return (length * pixelsPerInch + perInch / 2) / perInch;
}

// One dimension alone does not count; the header's size then replaces both.
bool SizeGiven(const LoadOptions& options) { return options.width > 0 && options.height > 0; }

// The METAHEADER at the start of `records` fits them; its record words' length, 0 otherwise.
std::size_t MetafileLength(std::span<const std::uint8_t> records) {
    if (records.size() < kMetaHeaderSize) return 0;
    const std::uint16_t type = ReadLe16(records.data());
    const std::uint16_t headerWords = ReadLe16(records.data() + 2);
    // The header counts 16-bit words. Doubling in 64 bits keeps a huge count from wrapping to a
    // small length that would pass the check below.
    const std::uint64_t length = std::uint64_t{ReadLe32(records.data() + 6)} * 2;
    if ((type != 1 && type != 2) || headerWords != kMetaHeaderSize / 2 || length < kMetaHeaderSize ||
        length > records.size())
        return 0;
    return static_cast<std::size_t>(length);
}

} // namespace

std::optional<DibImage> DecodeWmf(std::span<const std::uint8_t> file, const LoadOptions& options, Warnings&) {
    const bool placeable = file.size() >= kPlaceableHeaderSize && ReadLe32(file.data()) == kPlaceableKey;
    std::int64_t width = options.width, height = options.height;
    RECT box{0, 0, 0, 0};
    if (placeable) {
        const std::uint8_t* h = file.data();
        // The four words are left, top, right and bottom, in the order RECT takes them.
        box = RECT{ReadLe16Signed(h + 6), ReadLe16Signed(h + 8), ReadLe16Signed(h + 10), ReadLe16Signed(h + 12)};
        const std::uint16_t perInch = ReadLe16(h + 14);
        // An empty or inverted box is refused even when the options give the size, because the box
        // also becomes the window extent below; a zero perInch would be a division by zero.
        if (box.right <= box.left || box.bottom <= box.top || perInch == 0) return std::nullopt;
        if (!SizeGiven(options)) {
            const ScreenResolution screen = ScreenPixelsPerInch();
            width = ToPixels(box.right - box.left, perInch, screen.x);
            height = ToPixels(box.bottom - box.top, perInch, screen.y);
        }
    } else if (!SizeGiven(options)) {
        return std::nullopt;  // nothing tells the picture's size
    }
    const auto records = file.subspan(placeable ? kPlaceableHeaderSize : 0);
    const std::size_t length = MetafileLength(records);
    if (length == 0) return std::nullopt;

    const auto canvas = DibCanvas::Create(width, height);
    if (!canvas) return std::nullopt;
    // Passes the length the header declares, so bytes after the last record are left out.
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(length), records.data());
    if (!metafile) return std::nullopt;
    canvas->fill(options.background);
    HDC dc = canvas->dc();
    // GDI ignores window and viewport extents in MM_TEXT, so the mode has to change before they
    // are set.
    SetMapMode(dc, MM_ANISOTROPIC);
    // The box in logical units onto the canvas; a metafile's own window records take over.
    if (placeable) {
        SetWindowOrgEx(dc, box.left, box.top, nullptr);
        SetWindowExtEx(dc, box.right - box.left, box.bottom - box.top, nullptr);
    } else {
        // Without a box, one logical unit is one canvas pixel until the records say otherwise.
        SetWindowExtEx(dc, canvas->width(), canvas->height(), nullptr);
    }
    SetViewportExtEx(dc, canvas->width(), canvas->height(), nullptr);
    // The result is kept so that the handle is deleted and the mapping mode put back on failure
    // too.
    const bool played = PlayMetaFile(dc, metafile);
    DeleteMetaFile(metafile);
    SetMapMode(dc, MM_TEXT);
    if (!played) return std::nullopt;
    return canvas->image();
}

std::optional<DibImage> DecodeEmf(std::span<const std::uint8_t> file, const LoadOptions& options, Warnings&) {
    if (file.size() < kEnhMetaHeaderSize) return std::nullopt;
    const std::uint8_t* h = file.data();
    const std::uint32_t headerSize = ReadLe32(h + 4);
    const std::uint32_t bytes = ReadLe32(h + 48);
    // Header size, declared bytes and file size must be in ascending order, so the length given to
    // GDI below stays inside the file.
    if (ReadLe32(h) != EMR_HEADER || ReadLe32(h + 40) != kEmfSignature || headerSize < kEnhMetaHeaderSize ||
        headerSize > bytes || bytes > file.size())
        return std::nullopt;
    std::int64_t width = options.width, height = options.height;
    if (!SizeGiven(options)) {
        // Widened before subtracting: the extremes of two 32-bit edges differ by more than 32 bits
        // can hold.
        const std::int64_t frameWidth = std::int64_t{ReadLe32Signed(h + 32)} - ReadLe32Signed(h + 24);
        const std::int64_t frameHeight = std::int64_t{ReadLe32Signed(h + 36)} - ReadLe32Signed(h + 28);
        if (frameWidth <= 0 || frameHeight <= 0) return std::nullopt;
        const ScreenResolution screen = ScreenPixelsPerInch();
        // A frame 5080 wide is two inches, so 192 pixels at 96 per inch.
        width = ToPixels(frameWidth, kHundredthsOfMmPerInch, screen.x);
        height = ToPixels(frameHeight, kHundredthsOfMmPerInch, screen.y);
    }
    const auto canvas = DibCanvas::Create(width, height);
    if (!canvas) return std::nullopt;
    HENHMETAFILE metafile = SetEnhMetaFileBits(bytes, file.data());
    if (!metafile) return std::nullopt;
    canvas->fill(options.background);
    // GDI stretches the frame to this rectangle, so a size from the options with other proportions
    // distorts the picture.
    const RECT all{0, 0, canvas->width(), canvas->height()};
    const bool played = PlayEnhMetaFile(canvas->dc(), metafile, &all);
    DeleteEnhMetaFile(metafile);
    if (!played) return std::nullopt;
    return canvas->image();
}

} // namespace lumox::image
