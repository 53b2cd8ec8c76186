// IViewObject2: the control renders its current frame (the background colour) into any DC.
#include "standin/ocx/control.h"

#include "standin/ocx/log_file.h"

namespace lumox::standin {

// Both arguments are checked before the log line is written, so a "Draw" line means that painting
// was attempted.
STDMETHODIMP StandinControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC draw, LPCRECTL bounds,
                                  LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!draw)
        return E_INVALIDARG;
    RECT rect;
    // Explicit bounds win over the window. Without them the client rectangle is used, whose origin
    // is 0,0; with neither there is no area to paint, and the call is refused.
    if (bounds) {
        rect = {bounds->left, bounds->top, bounds->right, bounds->bottom};
    } else if (window_) {
        GetClientRect(window_, &rect); // allowed when the object is in-place active
    } else {
        return E_INVALIDARG;
    }
    WriteLog({"Draw", std::to_string(rect.left), std::to_string(rect.top), std::to_string(rect.right),
              std::to_string(rect.bottom)});
    paint(draw, rect);
    return S_OK;
}

// S_FALSE tells the container that there is no palette; the cleared pointer leaves it nothing to
// free.
STDMETHODIMP StandinControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colours) {
    if (colours)
        *colours = nullptr;
    return S_FALSE;
}

STDMETHODIMP StandinControl::Freeze(DWORD, LONG, void*, DWORD* freeze) {
    if (freeze)
        *freeze = 0;
    return E_NOTIMPL;
}

STDMETHODIMP StandinControl::Unfreeze(DWORD) { return E_NOTIMPL; }

// The new sink is held before the old one is released: setting the same sink again could otherwise
// destroy it in between. A null sink ends the connection.
STDMETHODIMP StandinControl::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    if (sink)
        sink->AddRef();
    if (viewSink_)
        viewSink_->Release();
    viewSink_ = sink;
    viewAspects_ = aspects;
    viewAdviseFlags_ = flags;
    return S_OK;
}

// Each output is optional. A returned sink carries its own reference, which the caller must
// release.
STDMETHODIMP StandinControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects)
        *aspects = viewAspects_;
    if (flags)
        *flags = viewAdviseFlags_;
    if (sink) {
        *sink = viewSink_;
        if (viewSink_)
            viewSink_->AddRef();
    }
    return S_OK;
}

// The view's form drops the index and target device and forwards to the two-argument overload, so
// both report the same size.
STDMETHODIMP StandinControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    return GetExtent(aspect, size);
}

} // namespace lumox::standin
