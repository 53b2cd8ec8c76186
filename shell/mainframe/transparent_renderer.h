// Per-pixel transparency of the main frame: the control's content drawn twice (on black and on
// white) into kept 32-bit bitmaps, then either pushed with per-pixel alpha through
// UpdateLayeredWindow (looked up at run time) or turned into a window region of the visible
// pixels. Only the invalid rectangle is drawn; the bitmaps are reallocated when the control is
// resized.
#pragma once

#include "framework/flash/shockwave_flash.h"
#include "framework/handles/unique_handle.h"
#include "shell/mainframe/layout/transparency.h"

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

namespace lumox::mainframe {

class TransparentRenderer {
public:
    TransparentRenderer(framework::CShockwaveFlash& control, HWND frame);
    ~TransparentRenderer();
    TransparentRenderer(const TransparentRenderer&) = delete;
    TransparentRenderer& operator=(const TransparentRenderer&) = delete;

    // Handles the control's WM_PAINT in layered mode (the control's own painting is not
    // shown; the layered image is). In region mode the caller renders the update rectangle and
    // lets the control paint inside the region.
    void paintLayered();
    // The control changed size: the bitmaps are made again at the next paint.
    void resize() { size_ = {}; }
    // Back to a plain window: layered style and region removed, `saved` restored if it moved.
    void leave(const RECT& saved);

    // Draws `rect` of the control into both bitmaps and updates the frame (also used by the
    // benchmark, which gives the whole client area).
    void render(const RECT& rect);

    bool forceRegion = false;
    bool layered() const { return updateLayeredWindow_ != nullptr && !forceRegion; }

private:
    struct Canvas {
        framework::UniqueMemoryDC dc;
        framework::UniqueBitmap bitmap;
        HGDIOBJ previous = nullptr;
        std::uint32_t* pixels = nullptr;
        ~Canvas();
    };
    using UpdateLayeredWindowFunction = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                                      BLENDFUNCTION*, DWORD);

    bool ensureCanvases();
    bool makeCanvas(Canvas& canvas);
    void drawOn(Canvas& canvas, long background, const RECT& rect);
    void pushLayered();
    void applyRegion();
    std::span<std::uint32_t> pixels(const Canvas& canvas) const;

    framework::CShockwaveFlash& control_;
    HWND frame_;
    UpdateLayeredWindowFunction updateLayeredWindow_ = nullptr;
    SIZE size_{};
    Canvas onBlack_, onWhite_;
    std::vector<std::uint32_t> alpha_;   // the black rendering with alpha, pushed as a whole
    framework::UniqueMemoryDC alphaDc_;
    framework::UniqueBitmap alphaBitmap_;
    HGDIOBJ alphaPrevious_ = nullptr;
    std::uint32_t* alphaPixels_ = nullptr;
    std::vector<RunRect> runs_;
    std::vector<std::uint8_t> regionData_;
    std::vector<std::uint8_t> appliedRegion_;
};

} // namespace lumox::mainframe
