// Bytes as the stream classes hand them around, and the largest content a stream may reach:
// lengths from scripts and from inflated data are checked against it before anything grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumox::streams {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxStreamLength = 0x7FFFFFFF;

} // namespace lumox::streams
