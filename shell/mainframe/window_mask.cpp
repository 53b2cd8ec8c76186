/*
 * Turns a mask file into the frame's window region in one pass: readMask() loads the bytes,
 * maskRegionData() yields region data, computeMaskTransform() gives the scale and offset, and
 * ExtCreateRegion applies them while building the region. A failure at any of these steps ends in
 * the same place, where the current region is removed and false is returned.
 */
#include "shell/mainframe/window_mask.h"

#include "shell/mainframe/layout/mask_file.h"
#include "shell/mainframe/layout/mask_transform.h"
#include "shell/package/binary_file.h"

#include <cstdint>
#include <vector>

namespace lumox::mainframe {
namespace {

// 64 MiB; a larger or empty file gives no bytes, and the check comes before the buffer is
// allocated.
constexpr std::int64_t kLargestMask = 64 * 1024 * 1024;

std::vector<std::uint8_t> readMask(const std::string& path) {
    auto file = package::BinaryFile::openSharedForReading(path);
    if (!file) return {};
    const std::int64_t size = file.size();
    if (size <= 0 || size > kLargestMask) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    return file.read(bytes.data(), bytes.size()) ? bytes : std::vector<std::uint8_t>{};
}

} // namespace

bool setWindowMask(HWND frame, const std::string& maskPath, const MaskPlacement& where) {
    const auto bytes = readMask(maskPath);
    const auto data = maskRegionData(bytes);
    HRGN region = nullptr;
    if (data) {
        const MaskTransform t = computeMaskTransform(where.scaleMode, where.movie, where.client, where.controlPosition);
        // Scale sits on the diagonal and the offset is added last: with scaleX 2 and offsetX 10,
        // mask x 5 lands at 20.
        const XFORM transform{static_cast<FLOAT>(t.scaleX), 0, 0, static_cast<FLOAT>(t.scaleY),
                              static_cast<FLOAT>(t.offsetX), static_cast<FLOAT>(t.offsetY)};
        region = ExtCreateRegion(&transform, static_cast<DWORD>(data->size()),
                                 reinterpret_cast<const RGNDATA*>(data->data()));
    }
    // The system owns the region once it is set.
    if (!region || !SetWindowRgn(frame, region, TRUE)) {
        // Ownership passes only on success, so a region the window refused is still deleted here.
        if (region) DeleteObject(region);
        SetWindowRgn(frame, nullptr, TRUE);
        return false;
    }
    UpdateWindow(frame);
    return true;
}

} // namespace lumox::mainframe
