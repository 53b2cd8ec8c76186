#include "hostlib/media/display_modes.h"

namespace lumox::media {

IDirectDraw* DisplayModes::make() {
    IDirectDraw* made = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectDraw, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDirectDraw,
                                reinterpret_cast<void**>(&made))) ||
        made == nullptr)
        return nullptr;
    if (FAILED(made->Initialize(nullptr))) {
        made->Release();
        return nullptr;
    }
    return made;
}

DisplayModes::~DisplayModes() {
    if (directDraw_ != nullptr) directDraw_->Release();
}

bool DisplayModes::setMode(HWND frame, DWORD width, DWORD height, DWORD bitsPerPixel) {
    if (frame == nullptr || !IsWindow(frame)) return false;
    if (directDraw_ == nullptr) directDraw_ = make();
    if (directDraw_ == nullptr) return false;
    if (levelToSet_) {
        RECT rect{};
        GetWindowRect(frame, &rect);
        const LONG style = GetWindowLongA(frame, GWL_STYLE), exStyle = GetWindowLongA(frame, GWL_EXSTYLE);
        if (FAILED(directDraw_->SetCooperativeLevel(frame, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) return false;
        levelToSet_ = false;
        savedFrame_ = frame;
        savedRect_ = rect;
        savedStyle_ = style;
        savedExStyle_ = exStyle;
    }
    return SUCCEEDED(directDraw_->SetDisplayMode(width, height, bitsPerPixel));
}

bool DisplayModes::restore(HWND frame) {
    if (directDraw_ == nullptr) return true;
    if (FAILED(directDraw_->SetCooperativeLevel(frame, DDSCL_NORMAL))) return false;
    directDraw_->RestoreDisplayMode();
    levelToSet_ = true;
    if (savedFrame_ != nullptr && IsWindow(savedFrame_)) {
        SetWindowLongA(savedFrame_, GWL_STYLE, savedStyle_);
        SetWindowLongA(savedFrame_, GWL_EXSTYLE, savedExStyle_);
        // Exclusive mode made the frame topmost; only SetWindowPos takes that back.
        HWND order = (savedExStyle_ & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST;
        SetWindowPos(savedFrame_, order, savedRect_.left, savedRect_.top, savedRect_.right - savedRect_.left,
                     savedRect_.bottom - savedRect_.top, SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    savedFrame_ = nullptr;
    return true;
}

bool DisplayModes::available() {
    if (directDraw_ != nullptr) return true;
    IDirectDraw* probe = make();
    if (probe == nullptr) return false;
    probe->Release();
    return true;
}

} // namespace lumox::media
