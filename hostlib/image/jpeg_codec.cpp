// libjpeg's default error handler ends the process: each session installs its own, which
// longjmps back into a C-style function that owns no object with a destructor; all state lives
// in a record its caller owns.
#include "hostlib/image/jpeg_codec.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>

namespace lumox::image {
namespace {

// More scans than any encoder writes: a file past it is refused instead of decoding for ages.
constexpr int kMaxScans = 500;

struct JpegErrors {
    jpeg_error_mgr manager;  // first, so that the library's pointer is the record's
    std::jmp_buf jump;
    Warnings* warnings;
};

// The message is not recorded: a fatal error shows only as a failed session. The jump is valid
// only while the Decompress or Compress that armed it is still running.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

void OnMessage(j_common_ptr info, int level) {
    if (level > 0) return;  // trace messages
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level == 0 && errors->manager.num_warnings++ > 0) return;  // the first warning of a kind is enough
    char text[JMSG_LENGTH_MAX];
    errors->manager.format_message(info, text);
    try {
        errors->warnings->push_back(std::string("JPEG: ") + text);
    } catch (...) {  // a lost warning is harmless; nothing may unwind through libjpeg
    }
}

// libjpeg calls this as it works through the input, which lets a file with very many scans be
// stopped midway. Scan 500 still passes; scan 501 ends the session like any other error.
void OnProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) OnError(info);
}

// The image and the CMYK row are pointers to objects of DecodeJpeg, so a longjmp out of Decompress
// skips no destructor of theirs.
struct ReadSession {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    std::span<const std::uint8_t> input;
    std::optional<DibImage>* image;
    std::vector<std::uint8_t>* cmykRow;
    bool complete = false;  // every row was read
};

std::optional<DibImage> NewImageFor(const jpeg_decompress_struct& info, bool grey) {
    // Colour is measured at 32 bits a pixel although it is stored at 24, so its limit is reached
    // earlier than the stored pixels alone would.
    if (!FitsPixelLimit(info.image_width, info.image_height, grey ? 8 : 32)) return std::nullopt;
    auto image = NewDibImage(info.image_width, info.image_height, grey ? 8 : 24, grey ? 256 : 0);
    if (image && grey) image->palette = GreyRamp();
    return image;
}

// CMYK (as stored, inverted when Adobe's marker says so) to blue, green, red.
void CmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, std::size_t width, bool inverted) {
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* p = cmyk + 4 * x;
        // After this step each value is the light an ink lets through, not the amount of ink: 255
        // means none of it.
        const unsigned c = inverted ? p[0] : 255 - p[0];
        const unsigned m = inverted ? p[1] : 255 - p[1];
        const unsigned y = inverted ? p[2] : 255 - p[2];
        const unsigned k = inverted ? p[3] : 255 - p[3];
        // Light passes both the ink and the black, hence the product; 127 rounds the division.
        // Plain cyan stored as 255, 0, 0, 0 without inversion becomes c = 0 and m = y = k = 255,
        // giving blue 255, green 255, red 0.
        bgr[3 * x] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgr[3 * x + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgr[3 * x + 2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

bool Decompress(ReadSession* s) {
    // Armed before the first library call, as creating the session can already fail. Every later
    // libjpeg error returns here a second time, so nothing below may hold an object with a
    // destructor across such a call.
    if (setjmp(s->errors.jump)) return false;
    jpeg_create_decompress(&s->info);
    // Set after the create call, which clears the record except for its error manager and client
    // data.
    s->progress.progress_monitor = OnProgress;
    s->info.progress = &s->progress;
    jpeg_mem_src(&s->info, s->input.data(), static_cast<unsigned long>(s->input.size()));
    if (jpeg_read_header(&s->info, TRUE) != JPEG_HEADER_OK) return false;
    const J_COLOR_SPACE source = s->info.jpeg_color_space;
    const bool grey = source == JCS_GRAYSCALE;
    const bool cmyk = source == JCS_CMYK || source == JCS_YCCK;
    // JCS_EXT_BGR is libjpeg-turbo's blue, green, red order, that of a 24-bit DIB, so rows need no
    // swapping. The library turns YCCK into CMYK but not CMYK into RGB; CmykToBgr does the rest.
    s->info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    *s->image = NewImageFor(s->info, grey);
    if (!s->image->has_value()) return false;
    DibImage& image = **s->image;
    if (cmyk) s->cmykRow->resize(static_cast<std::size_t>(image.width) * 4);
    jpeg_start_decompress(&s->info);
    // The image was allocated from the header's size before decompression started; another output
    // size would make the rows below overrun it.
    if (s->info.output_width != static_cast<JDIMENSION>(image.width) ||
        s->info.output_height != static_cast<JDIMENSION>(image.height))
        return false;
    while (s->info.output_scanline < s->info.output_height) {
        const auto y = static_cast<std::int32_t>(s->info.output_scanline);
        // Grey and BGR rows are decoded straight into the image; CMYK needs four bytes a pixel and
        // goes through the spare row.
        JSAMPROW row = cmyk ? s->cmykRow->data() : image.rowFromTop(y);
        if (jpeg_read_scanlines(&s->info, &row, 1) != 1) return false;
        if (cmyk) CmykToBgr(row, image.rowFromTop(y), static_cast<std::size_t>(image.width), s->info.saw_Adobe_marker);
    }
    // Set before the finishing call, so an error in what follows the last row does not cost the
    // picture: DecodeJpeg keeps it although this function then returns false.
    s->complete = true;
    jpeg_finish_decompress(&s->info);
    return true;
}

struct WriteSession {
    jpeg_compress_struct info;
    JpegErrors errors;
    const DibImage* image;
    int quality;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool Compress(WriteSession* s) {
    if (setjmp(s->errors.jump)) return false;
    jpeg_create_compress(&s->info);
    jpeg_mem_dest(&s->info, &s->buffer, &s->size);
    s->info.image_width = static_cast<JDIMENSION>(s->image->width);
    s->info.image_height = static_cast<JDIMENSION>(s->image->height);
    s->info.input_components = 3;
    // Colour space and component count must be known before jpeg_set_defaults, which derives its
    // settings from them.
    s->info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&s->info);
    jpeg_set_quality(&s->info, s->quality, TRUE);
    jpeg_start_compress(&s->info, TRUE);
    while (s->info.next_scanline < s->info.image_height) {
        // libjpeg's row type is not const, but the compressor only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(s->image->rowFromTop(static_cast<std::int32_t>(s->info.next_scanline)));
        jpeg_write_scanlines(&s->info, &row, 1);
    }
    jpeg_finish_compress(&s->info);
    return true;
}

void InstallErrors(jpeg_common_struct* info, JpegErrors& errors, Warnings& warnings) {
    // jpeg_std_error fills in the whole table, so the session's own handlers must be set after it.
    // All this comes before the create call, which reports its errors through the same table.
    info->err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnError;
    errors.manager.emit_message = OnMessage;
    errors.warnings = &warnings;
}

} // namespace

std::optional<DibImage> DecodeJpeg(std::span<const std::uint8_t> file, Warnings& warnings) {
    // Files without the start-of-image marker FF D8 are turned away before a session is made.
    if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8) return std::nullopt;
    std::optional<DibImage> image;
    std::vector<std::uint8_t> cmykRow;
    ReadSession s{};
    s.input = file;
    s.image = &image;
    s.cmykRow = &cmykRow;
    InstallErrors(reinterpret_cast<jpeg_common_struct*>(&s.info), s.errors, warnings);
    const bool decoded = Decompress(&s);
    jpeg_destroy_decompress(&s.info);  // also after a failed create: it checks what was made
    if (!decoded && !s.complete) return std::nullopt;
    return image;
}

std::optional<Bytes> EncodeJpeg(const DibImage& source, std::int64_t quality, Warnings& warnings) {
    // A 24-bit source is used where it is, without a copy; other depths are expanded first. Both
    // objects outlive the session, which holds only a pointer.
    const DibImage expanded = source.bitCount == 24 ? DibImage{} : ExpandedTo24Bits(source);
    WriteSession s{};
    s.image = source.bitCount == 24 ? &source : &expanded;
    // Clamped as 64 bits before the cast: 0 becomes 1, and 250 becomes 100.
    s.quality = static_cast<int>(std::clamp<std::int64_t>(quality, 1, 100));
    InstallErrors(reinterpret_cast<jpeg_common_struct*>(&s.info), s.errors, warnings);
    const bool written = Compress(&s);
    std::optional<Bytes> bytes;
    // The final buffer and size are stored by jpeg_finish_compress, so they are read only after
    // success.
    if (written) bytes.emplace(s.buffer, s.buffer + s.size);
    jpeg_destroy_compress(&s.info);
    // jpeg_mem_dest allocates with malloc and leaves the buffer to its caller; destroying the
    // session does not free it.
    std::free(s.buffer);
    return bytes;
}

} // namespace lumox::image
