#include "standin/twain-source/source_settings.h"

#include <cstdlib>
#include <sstream>

namespace lumox::standin {

SourceSettings ParseSourceSettings(std::string_view text) {
    SourceSettings settings;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "image") {
            SourceImage image;
            std::string colour;
            if (!(words >> image.width >> image.height >> colour)) continue;
            if (image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096) continue;
            char* end = nullptr;
            const unsigned long rgb = std::strtoul(colour.c_str(), &end, 16);
            if (colour.size() != 6 || end != colour.c_str() + colour.size()) continue;
            image.rgb = static_cast<std::uint32_t>(rgb);
            settings.images.push_back(image);
        } else if (key == "refuse-int16") {
            settings.refuseInt16 = true;
        } else if (key == "cancel") {
            words >> settings.cancelTransfer;
        } else if (key == "malformed") {
            words >> settings.malformedTransfer;
        } else if (key == "refuse-open") {
            settings.refuseOpen = true;
        }
    }
    return settings;
}

namespace {
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
} // namespace

std::vector<std::uint8_t> SourceImageDib(const SourceImage& image, bool malformed) {
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t header = 40;
    std::vector<std::uint8_t> dib(header + stride * static_cast<std::size_t>(image.height), 0);
    Put32(dib, 0, 40);
    Put32(dib, 4, static_cast<std::uint32_t>(image.width));
    // A malformed block claims a thousand times the rows it carries.
    Put32(dib, 8, static_cast<std::uint32_t>(malformed ? image.height * 1000 : image.height));
    Put16(dib, 12, 1);
    Put16(dib, 14, 24);
    Put32(dib, 20, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(image.height)));
    for (std::int32_t y = 0; y < image.height; ++y) {
        std::uint8_t* row = dib.data() + header + stride * static_cast<std::size_t>(y);
        for (std::int32_t x = 0; x < image.width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(image.rgb);            // blue
            row[3 * x + 1] = static_cast<std::uint8_t>(image.rgb >> 8);   // green
            row[3 * x + 2] = static_cast<std::uint8_t>(image.rgb >> 16);  // red
        }
    }
    return dib;
}

} // namespace lumox::standin
