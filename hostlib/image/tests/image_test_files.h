// Helpers of the image tests: the sample folder as this tree's C library opens it, whole files
// read and written, and hand-made BMP files.
#pragma once

#include "hostlib/image/windows_bitmap.h"
#include "hostlib/streams/byte_file.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace lumox::image::testing {

using Bytes = std::vector<std::uint8_t>;

// A host path as the C library of this tree opens it (Wine sees the host's root as Z:).
inline std::string HostPath(const std::string& path) {
#ifdef _WIN32
    return "Z:" + path;
#else
    return path;
#endif
}

inline std::string SamplePath(const std::string& name) { return HostPath(LUMOX_IMAGE_SAMPLES) + "/" + name; }

inline Bytes ReadSample(const std::string& name) {
    auto bytes = streams::readBytesFromFile(SamplePath(name));
    return bytes ? *bytes : Bytes{};
}

// The fields of a BITMAPINFOHEADER that the tests vary.
struct InfoHeader {
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = kBiRgb;
    std::uint32_t colourCount = 0;
    std::uint32_t size = 40;
};

// A BMP file: file header, the info header, then `rest` (masks, palette, pixels). The pixel
// offset is the end of the info header plus `pixelOffsetAfterHeader`.
inline Bytes BmpFile(const InfoHeader& h, const Bytes& rest, std::uint32_t pixelOffsetAfterHeader) {
    Bytes dib;
    AppendLe32(dib, h.size);
    AppendLe32(dib, static_cast<std::uint32_t>(h.width));
    AppendLe32(dib, static_cast<std::uint32_t>(h.height));
    AppendLe16(dib, h.planes);
    AppendLe16(dib, h.bitCount);
    AppendLe32(dib, h.compression);
    for (int i = 0; i < 3; ++i) AppendLe32(dib, 0);
    AppendLe32(dib, h.colourCount);
    AppendLe32(dib, 0);
    Bytes file;
    AppendLe16(file, kBitmapFileType);
    AppendLe32(file, static_cast<std::uint32_t>(14 + dib.size() + rest.size()));
    AppendLe32(file, 0);
    AppendLe32(file, 14 + 40 + pixelOffsetAfterHeader);
    file.insert(file.end(), dib.begin(), dib.end());
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A palette of `count` RGBQUAD entries, entry i = (i, i, i).
inline Bytes GreyPalette(int count) {
    Bytes palette(static_cast<std::size_t>(count) * 4, 0);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) palette[4 * i + k] = static_cast<std::uint8_t>(i * 40);
    return palette;
}

} // namespace lumox::image::testing
