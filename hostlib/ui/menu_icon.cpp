/*
 * Loads an icon file at menu size and turns it into a 32-bit bitmap that a menu item can blend.
 * LoadMenuIcon settles the path and loads the icon; BitmapOfIcon draws it into a zeroed section
 * and, when no alpha came with it, draws the mask into a second section to tell which pixels are
 * opaque. The pixel pointers point into the sections, so they are valid only while those bitmaps
 * live.
 */
#include "hostlib/ui/menu_icon.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace lumox::ui {
namespace {

constexpr int kIconSize = 16;

// Only a plain or dotted start counts as relative: "icons\a.ico" does, while "\a.ico" and
// "C:a.ico" do not.
bool IsRelative(const std::string& path) {
    if (path.empty()) return false;
    if (path[0] == '\\' || path[0] == '/') return false;
    return !(path.size() >= 2 && path[1] == ':');
}

std::string ProgramFolder() {
    char program[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    // A length of MAX_PATH means the path was cut; the empty result leaves a relative path as it
    // was given.
    if (length == 0 || length >= MAX_PATH) return {};
    std::string folder(program, length);
    // The + 1 keeps the separator: "C:\App\host.exe" gives "C:\App\", ready for a file name.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// A top-down 32-bit section of the icon's size and its pixels.
HBITMAP NewSection(HDC dc, std::uint32_t*& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kIconSize;
    info.bmiHeader.biHeight = -kIconSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<std::uint32_t*>(bits);
    // BitmapOfIcon reads alpha from the top bytes, so pixels that are not drawn must start at
    // zero.
    if (section != nullptr) std::memset(bits, 0, kIconSize * kIconSize * 4);
    return section;
}

// Draws one part of the icon (DI_NORMAL, DI_MASK) into a fresh section.
framework::UniqueBitmap DrawPart(HDC dc, HICON icon, UINT part, std::uint32_t*& pixels) {
    framework::UniqueBitmap section(NewSection(dc, pixels));
    if (!section) return section;
    HGDIOBJ previous = SelectObject(dc, section.get());
    DrawIconEx(dc, 0, 0, icon, kIconSize, kIconSize, 0, nullptr, part);
    // GDI may batch its drawing; the flush completes it before the pixels are read directly.
    GdiFlush();
    // A bitmap cannot be deleted while it is selected into a DC, and the caller reuses this DC for
    // the mask.
    SelectObject(dc, previous);
    return section;
}

// The icon as a bitmap a menu blends: an icon with an alpha channel keeps it; one without takes
// its opacity from its mask, and transparent pixels become zero.
framework::UniqueBitmap BitmapOfIcon(HICON icon) {
    framework::UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    if (!dc) return {};
    std::uint32_t* colour = nullptr;
    framework::UniqueBitmap bitmap = DrawPart(dc.get(), icon, DI_NORMAL, colour);
    if (!bitmap) return bitmap;
    const int count = kIconSize * kIconSize;
    bool hasAlpha = false;
    for (int i = 0; i < count && !hasAlpha; ++i) hasAlpha = (colour[i] >> 24) != 0;
    if (hasAlpha) return bitmap;
    std::uint32_t* mask = nullptr;
    const framework::UniqueBitmap maskBitmap = DrawPart(dc.get(), icon, DI_MASK, mask);
    for (int i = 0; i < count; ++i) {
        // The mask is white where the icon is transparent. Without a mask bitmap each pixel counts
        // as opaque, so 0x00FF0000 becomes 0xFFFF0000.
        const bool transparent = maskBitmap && (mask[i] & 0x00FFFFFF) != 0;
        colour[i] = transparent ? 0 : (colour[i] | 0xFF000000u);
    }
    return bitmap;
}

} // namespace

MenuIcon LoadMenuIcon(const std::string& path) {
    MenuIcon result;
    if (path.empty()) return result;
    const std::string file = IsRelative(path) ? ProgramFolder() + path : path;
    result.icon.reset(static_cast<HICON>(
        LoadImageA(nullptr, file.c_str(), IMAGE_ICON, kIconSize, kIconSize, LR_LOADFROMFILE)));
    if (result.icon) result.bitmap = BitmapOfIcon(result.icon.get());
    return result;
}

} // namespace lumox::ui
