#include "shell/mainframe/layout/keep_ratio.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumox::mainframe {
namespace {

// Truncates a positive finite value, saturating where an int ends. The value is first rounded
// to a double: the x87 unit of the 32-bit build would otherwise keep 300 * (4 / 3.0) as
// 399.99... and truncate it to 399.
int truncated(double product) {
    volatile double rounded = product;
    const double value = rounded;
    if (!(value > 0)) return 0;
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace

double measureAspectRatio(Size client) {
    return client.positive() ? static_cast<double>(client.width) / client.height : 0.0;
}

std::optional<Size> keepAspectRatio(Size startWindow, Size window, Size client, double ratio) {
    if (!(ratio > 0) || !std::isfinite(ratio)) return std::nullopt;
    const int frameWidth = window.width - client.width;
    const int frameHeight = window.height - client.height;
    // A ratio from an absurd client size still gives a size the system can be handed.
    const auto plus = [](int frame, int client) {
        const long long sum = static_cast<long long>(frame) + client;
        return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
    };
    if (window.width == startWindow.width)
        return Size{plus(frameWidth, truncated(client.height * ratio)), window.height};
    return Size{window.width, plus(frameHeight, truncated(client.width / ratio))};
}

} // namespace lumox::mainframe
