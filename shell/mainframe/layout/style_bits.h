// The window style bits the style computation works with, as the system defines them. Kept here
// as plain numbers so that the computation builds and is tested natively too; the win32 tests
// check them against the system headers.
#pragma once

#include <cstdint>

namespace lumox::mainframe::style {

constexpr std::uint32_t kPopup = 0x80000000;
constexpr std::uint32_t kCaption = 0x00C00000;
constexpr std::uint32_t kSysMenu = 0x00080000;
constexpr std::uint32_t kThickFrame = 0x00040000;
constexpr std::uint32_t kMinimizeBox = 0x00020000;
constexpr std::uint32_t kMaximizeBox = 0x00010000;
constexpr std::uint32_t kOverlappedWindow = 0x00CF0000;

constexpr std::uint32_t kExToolWindow = 0x00000080;
constexpr std::uint32_t kExTransparent = 0x00000020;
constexpr std::uint32_t kExClientEdge = 0x00000200;
constexpr std::uint32_t kExContextHelp = 0x00000400;
constexpr std::uint32_t kExAppWindow = 0x00040000;

} // namespace lumox::mainframe::style
