#include "hostlib/image/dib_clipboard_win32.h"

#include <cstring>

namespace lumox::image {

bool PutDibOnClipboard(std::span<const std::uint8_t> dib, HWND owner) {
    if (dib.empty()) return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, dib.size());
    if (!block) return false;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(data, dib.data(), dib.size());
    GlobalUnlock(block);
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return false;
    }
    bool placed = EmptyClipboard() && SetClipboardData(CF_DIB, block) != nullptr;
    CloseClipboard();
    if (!placed) GlobalFree(block);  // the clipboard took nothing
    return placed;
}

} // namespace lumox::image
