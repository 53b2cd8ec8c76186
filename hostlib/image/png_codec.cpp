// libpng reports errors by longjmp: each call sequence sits in a C-style function that owns no
// object with a destructor, and all its state lives in a record its caller owns.
#include "hostlib/image/png_codec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace lumox::image {
namespace {

// The state of one read or write. Its address goes to libpng as both the error and the I/O
// pointer, so the record must outlive the png struct and stay where it is.
struct PngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Warnings* warnings = nullptr;
    std::span<const std::uint8_t> input;
    // Offset of the next unread input byte; ReadBytes keeps it at or below the input's size.
    std::size_t at = 0;
    Bytes* output = nullptr;
    // Filled by the header step.
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colourType = 0;
    int bitDepth = 0;
    bool hasTransparency = false;
    // The rows libpng fills, top first.
    std::vector<png_bytep> rows;
};

// libpng does not allow an error handler to return. The jump lands in the setjmp of the step that
// is running, which then returns false; the message is dropped.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp png, png_const_charp message) {
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    try {
        session->warnings->push_back(std::string("PNG: ") + message);
    } catch (...) {  // a lost warning is harmless; nothing may unwind through libpng
    }
}

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    // Comparing with what is left avoids an overflowing sum. png_error does not return, so the
    // copy below runs only when enough bytes remain.
    if (length > session->input.size() - session->at) png_error(png, "file truncated");
    std::memcpy(data, session->input.data() + session->at, length);
    session->at += length;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    session->output->insert(session->output->end(), data, data + length);
}
// Output goes to memory, so there is nothing to flush. Passing null instead would select libpng's
// default flush, which expects the I/O pointer to be a FILE.
void FlushNothing(png_structp) {}

// Reads the header and sets the transformations for the pixel format chosen from it.
bool ReadHeader(PngSession* s) {
    // Each step sets its own jump target, since a jump into a function that has already returned
    // is undefined.
    if (setjmp(png_jmpbuf(s->png))) return false;
    png_set_read_fn(s->png, s, ReadBytes);
    // Dimensions past these are refused by libpng itself; the pixel limit follows.
    png_set_user_limits(s->png, 0x1000000, 0x1000000);
    // Caps the memory libpng may take for one chunk at 8 MiB.
    png_set_chunk_malloc_max(s->png, 8 * 1024 * 1024);
    // Reads up to the first image data, so PLTE and tRNS are known when the format is chosen
    // below.
    png_read_info(s->png, s->info);
    s->width = png_get_image_width(s->png, s->info);
    s->height = png_get_image_height(s->png, s->info);
    s->colourType = png_get_color_type(s->png, s->info);
    s->bitDepth = png_get_bit_depth(s->png, s->info);
    // Either an alpha channel or a tRNS chunk counts. For palette images the flag changes nothing,
    // as both format choices test for a palette first.
    s->hasTransparency = (s->colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(s->png, s->info, PNG_INFO_tRNS);
    const bool palette = s->colourType == PNG_COLOR_TYPE_PALETTE;
    const bool plainGrey = s->colourType == PNG_COLOR_TYPE_GRAY && !s->hasTransparency;
    const bool plainRgb = s->colourType == PNG_COLOR_TYPE_RGB && !s->hasTransparency;
    if (palette) {
        // Kept packed; 2-bit rows are widened to 4 bits afterwards.
    } else if (plainGrey) {
        // Samples are scaled to the full range, not just widened: a 2-bit value of 2 becomes 170.
        // The bytes can then serve as indices into the grey ramp.
        png_set_expand_gray_1_2_4_to_8(s->png);
        png_set_scale_16(s->png);
    } else if (plainRgb) {  // straight into the rows
        png_set_scale_16(s->png);
        // The image stores blue first while PNG stores red first; swapping here lets libpng write
        // finished pixels.
        png_set_bgr(s->png);
    } else {
        // Grey or RGB with transparency ends up as four bytes per pixel in the order R, G, B, A,
        // which the compositing loop in DecodeAfterHeader relies on.
        png_set_expand(s->png);  // tRNS into alpha
        png_set_scale_16(s->png);
        png_set_gray_to_rgb(s->png);
        png_set_add_alpha(s->png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(s->png);
    // From here on png_get_rowbytes reports the size of transformed rows, so all transformations
    // must be set before it.
    png_read_update_info(s->png, s->info);
    return true;
}

bool ReadRows(PngSession* s) {
    if (setjmp(png_jmpbuf(s->png))) return false;
    png_read_image(s->png, s->rows.data());
    // Reads on to IEND, so a file cut after its last pixel row still fails.
    png_read_end(s->png, nullptr);
    return true;
}

// The palette with its tRNS alphas composed over the background.
std::vector<PaletteEntry> ComposedPalette(PngSession& s, ColourRef background) {
    png_colorp colours = nullptr;
    int count = 0;
    // Without a PLTE chunk the count stays 0, and the caller refuses the empty palette.
    png_get_PLTE(s.png, s.info, &colours, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(s.png, s.info, &alphas, &alphaCount, nullptr);
    std::vector<PaletteEntry> palette(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // tRNS may be shorter than the palette, and the remaining entries are opaque: with 3
        // alphas for 16 colours, entries 3 to 15 get 255.
        const unsigned a = i < alphaCount ? alphas[i] : 255;
        palette[i] = PaletteEntry{ComposeOver(colours[i].blue, a, ComponentOf(background, 16)),
                                  ComposeOver(colours[i].green, a, ComponentOf(background, 8)),
                                  ComposeOver(colours[i].red, a, ComponentOf(background, 0)), 0};
    }
    return palette;
}

// Allocates the image, points the rows at their target, reads them and converts where libpng could
// not. It needs a successful ReadHeader. The vectors live here and not in ReadRows, so a libpng
// error skips no destructor and they are freed by a normal return.
std::optional<DibImage> DecodeAfterHeader(PngSession& s, ColourRef background) {
    // These cases must match the ones in ReadHeader, because the transformations chosen there
    // decide what the rows contain.
    const bool palette = s.colourType == PNG_COLOR_TYPE_PALETTE;
    const bool plainGrey = s.colourType == PNG_COLOR_TYPE_GRAY && !s.hasTransparency;
    const bool plainRgb = s.colourType == PNG_COLOR_TYPE_RGB && !s.hasTransparency;
    const unsigned bits = palette ? (s.bitDepth == 2 ? 4 : s.bitDepth) : plainGrey ? 8 : 24;
    // The working rows (RGBA, or 2-bit indices) stay within the same limit as the image.
    const bool direct = plainGrey || plainRgb || (palette && s.bitDepth != 2);
    if (!FitsPixelLimit(s.width, s.height, direct ? bits : 32)) return std::nullopt;
    std::vector<PaletteEntry> colours;
    if (palette) {
        colours = ComposedPalette(s, background);
        // A palette may not have more colours than its depth can address, for example 16 at 4 bits
        // or 4 at 2 bits.
        if (colours.empty() || colours.size() > (std::size_t{1} << s.bitDepth)) return std::nullopt;
    } else if (plainGrey) {
        colours = GreyRamp();
    }
    auto image = NewDibImage(s.width, s.height, bits, colours.size());
    if (!image) return std::nullopt;
    image->palette = colours;

    const std::size_t rowBytes = png_get_rowbytes(s.png, s.info);
    std::vector<std::uint8_t> work;
    s.rows.resize(s.height);
    if (direct) {
        // libpng writes rowBytes into each row without knowing the image's stride, so a longer row
        // would run into its neighbour.
        if (rowBytes > image->stride()) return std::nullopt;
        for (png_uint_32 y = 0; y < s.height; ++y) s.rows[y] = image->rowFromTop(static_cast<std::int32_t>(y));
    } else {
        // Sized once before the row pointers are taken, since a later resize could leave them
        // dangling.
        work.resize(rowBytes * s.height);
        for (png_uint_32 y = 0; y < s.height; ++y) s.rows[y] = work.data() + rowBytes * y;
    }
    if (!ReadRows(&s)) return std::nullopt;
    if (direct) {
        // A packed index can exceed a short palette, such as index 9 with 5 colours at 4 bits;
        // such a picture is refused.
        if (!IndicesWithinPalette(*image)) return std::nullopt;
        return image;
    }
    for (png_uint_32 y = 0; y < s.height; ++y) {
        const std::uint8_t* in = s.rows[y];
        std::uint8_t* out = image->rowFromTop(static_cast<std::int32_t>(y));
        for (png_uint_32 x = 0; x < s.width; ++x) {
            if (palette) {  // 2-bit indices into nibbles
                // Four indices share a byte, the leftmost highest: x = 5 is read from byte 1 with
                // shift 4 and goes into the low nibble of output byte 2. The OR below needs the
                // new image's pixels to start at zero.
                const unsigned index = (in[x / 4] >> (6 - 2 * (x % 4))) & 3;
                out[x / 2] = static_cast<std::uint8_t>(out[x / 2] | index << (x % 2 ? 0 : 4));
                continue;
            }
            // The working pixel is R, G, B, A and the output B, G, R, hence the crossed offsets
            // below.
            const std::uint8_t* p = in + 4 * x;
            out[3 * x] = ComposeOver(p[2], p[3], ComponentOf(background, 16));
            out[3 * x + 1] = ComposeOver(p[1], p[3], ComponentOf(background, 8));
            out[3 * x + 2] = ComposeOver(p[0], p[3], ComponentOf(background, 0));
        }
    }
    if (palette && !IndicesWithinPalette(*image)) return std::nullopt;
    return image;
}

// Writes the whole file through WriteBytes. The caller must have filled the session's rows, top
// first, and set its output.
bool WritePng(PngSession* s, const DibImage* image, int level, const std::optional<ColourRef>* transparent) {
    if (setjmp(png_jmpbuf(s->png))) return false;
    png_set_write_fn(s->png, s, WriteBytes, FlushNothing);
    png_set_compression_level(s->png, level);
    const bool palette = image->bitCount != 24;
    png_set_IHDR(s->png, s->info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height),
                 palette ? image->bitCount : 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // There is room for 256 entries, so the palette must not hold more.
    png_color colours[256];
    png_byte alphas[256];
    int alphaCount = 0;
    if (palette) {
        const int count = static_cast<int>(image->palette.size());
        for (int i = 0; i < count; ++i) {
            const PaletteEntry& e = image->palette[i];
            colours[i] = png_color{e.red, e.green, e.blue};
            const bool clear = transparent->has_value() && e.red == ComponentOf(**transparent, 0) &&
                               e.green == ComponentOf(**transparent, 8) && e.blue == ComponentOf(**transparent, 16);
            alphas[i] = clear ? 0 : 255;
            // Ends just after the last transparent entry, as tRNS may leave out trailing opaque
            // ones: matches at entries 2 and 5 give a count of 6.
            if (clear) alphaCount = i + 1;
        }
        png_set_PLTE(s->png, s->info, colours, count);
        if (alphaCount > 0) png_set_tRNS(s->png, s->info, alphas, alphaCount, nullptr);
    } else if (transparent->has_value()) {
        png_color_16 key{};
        key.red = ComponentOf(**transparent, 0);
        key.green = ComponentOf(**transparent, 8);
        key.blue = ComponentOf(**transparent, 16);
        png_set_tRNS(s->png, s->info, nullptr, 0, &key);
    }
    png_write_info(s->png, s->info);
    // The rows hold blue first although the header declares RGB, so libpng swaps each pixel while
    // writing.
    if (!palette) png_set_bgr(s->png);
    png_write_image(s->png, s->rows.data());
    png_write_end(s->png, s->info);
    return true;
}

} // namespace

namespace {

// Whether every chunk up to IEND lies within the file. libpng allocates a chunk's declared
// length before it reads the chunk, so a few damaged bytes could otherwise claim gigabytes; such a
// file would fail as cut short anyway. A file that ends between chunks is left to libpng.
bool ChunksFitFile(std::span<const std::uint8_t> file) {
    constexpr std::size_t kChunkFrame = 12; // length, type and checksum
    // The chunks begin after the 8-byte signature.
    std::size_t at = 8;
    while (file.size() - at >= kChunkFrame) {
        const std::uint8_t* chunk = file.data() + at;
        const std::uint32_t length = (std::uint32_t{chunk[0]} << 24) | (std::uint32_t{chunk[1]} << 16) |
                                     (std::uint32_t{chunk[2]} << 8) | chunk[3];
        // Subtracting keeps the comparison from overflowing: at offset 33 of a 100-byte file, a
        // length of up to 55 fits. It also keeps `at` within the file, so the loop's own
        // subtraction cannot wrap.
        if (length > file.size() - at - kChunkFrame) return false;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) return true;
        at += kChunkFrame + length;
    }
    return true;
}

} // namespace

std::optional<DibImage> DecodePng(std::span<const std::uint8_t> file, ColourRef background, Warnings& warnings) {
    // The size is tested first because the signature check reads 8 bytes.
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return std::nullopt;
    if (!ChunksFitFile(file)) return std::nullopt;
    PngSession s;
    s.warnings = &warnings;
    s.input = file;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
    if (!s.png) return std::nullopt;
    s.info = png_create_info_struct(s.png);
    std::optional<DibImage> image;
    if (s.info && ReadHeader(&s)) image = DecodeAfterHeader(s, background);
    // Reached after success and failure alike, so libpng's structures are released on both paths.
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    return image;
}

std::optional<Bytes> EncodePng(const DibImage& image, std::int64_t level, std::optional<ColourRef> transparent,
                               Warnings& warnings) {
    Bytes output;
    PngSession s;
    s.warnings = &warnings;
    s.output = &output;
    s.rows.resize(static_cast<std::size_t>(image.height));
    // libpng's row type is not const, but writing copies each row before transforming it, so the
    // image stays unchanged.
    for (std::int32_t y = 0; y < image.height; ++y) s.rows[y] = const_cast<png_bytep>(image.rowFromTop(y));
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
    if (!s.png) return std::nullopt;
    s.info = png_create_info_struct(s.png);
    // The level is clamped before it is narrowed, so a huge value becomes 9 and does not wrap.
    const bool written = s.info && WritePng(&s, &image, static_cast<int>(std::clamp<std::int64_t>(level, 0, 9)), &transparent);
    png_destroy_write_struct(&s.png, &s.info);
    // Drops whatever was written before the error.
    if (!written) return std::nullopt;
    return output;
}

} // namespace lumox::image
