#include "hostlib/image/colour_adjustments.h"

#include <algorithm>
#include <cmath>

namespace lumox::image {
namespace {

// Factors and offsets past this change no result (components are 0..255) and keep every
// product within 64 bits.
constexpr std::int64_t kSaturation = std::int64_t{1} << 40;

std::int64_t Saturated(std::int64_t v) { return std::clamp(v, -kSaturation, kSaturation); }

std::uint8_t Clamped(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

// Applies `change(b, g, r)` to each palette entry or each pixel; false for other formats.
template <typename Change>
bool ForEachColour(DibImage& image, Change change) {
    if (image.bitCount == 24) {
        for (std::int32_t y = 0; y < image.height; ++y) {
            std::uint8_t* row = image.rowFromTop(y);
            for (std::int32_t x = 0; x < image.width; ++x) change(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        }
        return true;
    }
    if (image.bitCount != 1 && image.bitCount != 4 && image.bitCount != 8) return false;
    for (PaletteEntry& e : image.palette) change(e.blue, e.green, e.red);
    return true;
}

struct Hls {
    double hue;         // degrees
    double lightness;   // 0..1
    double saturation;  // 0..1
};

Hls ToHls(double r, double g, double b) {
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    Hls hls{0, (high + low) / 2, 0};
    const double range = high - low;
    if (range <= 0) return hls;
    hls.saturation = hls.lightness <= 0.5 ? range / (high + low) : range / (2 - high - low);
    if (r == high) hls.hue = (g - b) / range;
    else if (g == high) hls.hue = 2 + (b - r) / range;
    else hls.hue = 4 + (r - g) / range;
    hls.hue *= 60;
    if (hls.hue < 0) hls.hue += 360;
    return hls;
}

double HueComponent(double m1, double m2, double hue) {
    hue = std::fmod(hue, 360);
    if (hue < 0) hue += 360;
    if (hue < 60) return m1 + (m2 - m1) * hue / 60;
    if (hue < 180) return m2;
    if (hue < 240) return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

void FromHls(const Hls& hls, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L)); };
    if (hls.saturation <= 0) {
        r = g = b = byte(hls.lightness);
        return;
    }
    const double m2 = hls.lightness <= 0.5 ? hls.lightness * (1 + hls.saturation)
                                           : hls.lightness + hls.saturation - hls.lightness * hls.saturation;
    const double m1 = 2 * hls.lightness - m2;
    r = byte(HueComponent(m1, m2, hls.hue + 120));
    g = byte(HueComponent(m1, m2, hls.hue));
    b = byte(HueComponent(m1, m2, hls.hue - 120));
}

} // namespace

bool AdjustRgb(DibImage& image, std::int64_t red, std::int64_t green, std::int64_t blue) {
    red = Saturated(red);
    green = Saturated(green);
    blue = Saturated(blue);
    return ForEachColour(image, [=](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
        if (b) b = Clamped(b + blue);
        if (g) g = Clamped(g + green);
        if (r) r = Clamped(r + red);
    });
}

bool AdjustBrightness(DibImage& image, std::int64_t offset) {
    offset = Saturated(offset);
    return ForEachColour(image, [=](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
        b = Clamped(b + offset);
        g = Clamped(g + offset);
        r = Clamped(r + offset);
    });
}

bool ScaleBrightness(DibImage& image, double factor) {
    const double scaled = std::isnan(factor) ? 0 : std::clamp(factor * 128, -double(kSaturation), double(kSaturation));
    const auto k = static_cast<std::int64_t>(scaled);
    return ForEachColour(image, [=](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
        b = Clamped(b * k / 128);
        g = Clamped(g * k / 128);
        r = Clamped(r * k / 128);
    });
}

bool AdjustContrast(DibImage& image, std::int64_t percent) {
    const std::int64_t k = Saturated(percent) * 128 / 100;
    auto contrast = [k](std::uint8_t& c) { c = Clamped((c - 128) * k / 128 + 128); };
    return ForEachColour(image, [&](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
        contrast(b);
        contrast(g);
        contrast(r);
    });
}

bool AdjustHueSaturation(DibImage& image, std::int64_t huePercent, std::int64_t saturationPercent) {
    if (huePercent == 0 && saturationPercent == 0) return true;
    const double hueFactor = static_cast<double>(Saturated(huePercent) * 128 / 100) / 128;
    const double saturationFactor = static_cast<double>(Saturated(saturationPercent) * 128 / 100) / 128;
    return ForEachColour(image, [=](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
        Hls hls = ToHls(r / 255.0, g / 255.0, b / 255.0);
        hls.hue = std::fmod(hls.hue * hueFactor, 360);
        hls.saturation = std::clamp(hls.saturation * saturationFactor, 0.0, 1.0);
        FromHls(hls, r, g, b);
    });
}

bool Invert(DibImage& image) {
    return ForEachColour(image, [](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
        b = static_cast<std::uint8_t>(255 - b);
        g = static_cast<std::uint8_t>(255 - g);
        r = static_cast<std::uint8_t>(255 - r);
    });
}

} // namespace lumox::image
