#include "hostlib/image/convolution.h"

#include <algorithm>
#include <array>

namespace lumox::image {
namespace {

bool Convolve(DibImage& image, const std::array<int, 9>& weights, int divisor) {
    if (image.bitCount != 24) return false;
    const DibImage original = image;
    for (std::int32_t y = 1; y + 1 < image.height; ++y) {
        std::uint8_t* out = image.rowFromTop(y);
        const std::uint8_t* rows[3] = {original.rowFromTop(y - 1), original.rowFromTop(y), original.rowFromTop(y + 1)};
        for (std::int32_t x = 1; x + 1 < image.width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = 0; dx < 3; ++dx) sum += weights[dy * 3 + dx] * rows[dy][3 * (x - 1 + dx) + channel];
                out[3 * x + channel] = static_cast<std::uint8_t>(std::clamp(sum / divisor, 0, 255));
            }
        }
    }
    return true;
}

} // namespace

bool Blur(DibImage& image) { return Convolve(image, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9); }
bool BlurGauss(DibImage& image) { return Convolve(image, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16); }
bool Sharpen(DibImage& image) { return Convolve(image, {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1); }

bool Emboss(DibImage& image, std::int64_t strength) {
    if (image.bitCount != 24) return false;
    strength = std::clamp<std::int64_t>(strength, -(std::int64_t{1} << 40), std::int64_t{1} << 40);
    for (std::int32_t y = 0; y < image.height; ++y) {
        std::uint8_t* row = image.rowFromTop(y);
        for (std::int32_t x = 0; x + 1 < image.width; ++x) {
            const std::uint8_t* p = row + 3 * x;
            const std::int64_t here = p[0] + p[1] + p[2];
            const std::int64_t next = p[3] + p[4] + p[5];  // not yet changed: the walk goes right
            const auto v = static_cast<std::uint8_t>(std::clamp<std::int64_t>((here - next) / 3 * strength + 128, 0, 255));
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
        }
        std::uint8_t* last = row + 3 * (image.width - 1);
        last[0] = last[1] = last[2] = 128;
    }
    return true;
}

} // namespace lumox::image
