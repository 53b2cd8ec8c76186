// Owners of Win32 handles: each closes its handle exactly once, when it is reset or destroyed.
// Moving hands the handle over; copying is not allowed.
#pragma once

#include <windows.h>

#include <utility>

namespace lumox::framework {

// Traits supplies the handle type, the value for "none", the test for a real handle and the
// closing call. The class itself adds only the rules for handing over and replacing the one handle
// it holds.
template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    // The source is left with the "none" value, so its destructor closes nothing.
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // The source is emptied first; reset then stores its handle and closes the one held here
        // until now.
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Handle get() const { return handle_; }
    // The test belongs to the traits: a UniqueKernelHandle holding INVALID_HANDLE_VALUE is false
    // here although the value is not null.
    explicit operator bool() const { return Traits::isValid(handle_); }

    // Gives the handle up without closing it.
    Handle release() { return std::exchange(handle_, Traits::invalid()); }

    // The new value is stored before the old handle is closed, so code that runs during the close,
    // such as a window procedure called by DestroyWindow, already sees the new state. The argument
    // must not be the handle already held, which would be closed and yet stay stored.
    void reset(Handle handle = Traits::invalid()) {
        Handle old = std::exchange(handle_, handle);
        if (Traits::isValid(old)) Traits::close(old);
    }

private:
    Handle handle_ = Traits::invalid();
};

// Traits for handles whose "none" value is null.
template <class H, auto Close>
struct NullHandleTraits {
    using Handle = H;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle h) { return h != nullptr; }
    static void close(Handle h) { Close(h); }
};

// Kernel handles: CreateFile reports failure with INVALID_HANDLE_VALUE, the rest with null.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return nullptr; }
    // Both failure values count as "none", so a CreateFile result can be handed over unchecked and
    // tested afterwards.
    static bool isValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(Handle h) { CloseHandle(h); }
};

// DestroyWindow works only on the thread that created the window, so a UniqueWindow must be reset
// or destroyed there.
inline void destroyWindowHandle(HWND h) { DestroyWindow(h); }
// Serves bitmaps, brushes and regions alike. An object must be selected out of its device context
// before it is deleted.
inline void deleteGdiObject(HGDIOBJ h) { DeleteObject(h); }
inline void deleteDeviceContext(HDC h) { DeleteDC(h); }
inline void destroyMenuHandle(HMENU h) { DestroyMenu(h); }
inline void destroyIconHandle(HICON h) { DestroyIcon(h); }
inline void destroyAcceleratorTable(HACCEL h) { DestroyAcceleratorTable(h); }
inline void freeModule(HMODULE h) { FreeLibrary(h); }
inline void closeRegistryKey(HKEY h) { RegCloseKey(h); }

using UniqueWindow = UniqueHandle<NullHandleTraits<HWND, destroyWindowHandle>>;
using UniqueGdiObject = UniqueHandle<NullHandleTraits<HGDIOBJ, deleteGdiObject>>;
using UniqueBitmap = UniqueHandle<NullHandleTraits<HBITMAP, deleteGdiObject>>;
using UniqueBrush = UniqueHandle<NullHandleTraits<HBRUSH, deleteGdiObject>>;
using UniqueFont = UniqueHandle<NullHandleTraits<HFONT, deleteGdiObject>>;
using UniqueRegion = UniqueHandle<NullHandleTraits<HRGN, deleteGdiObject>>;
using UniqueMemoryDC = UniqueHandle<NullHandleTraits<HDC, deleteDeviceContext>>;
using UniqueMenu = UniqueHandle<NullHandleTraits<HMENU, destroyMenuHandle>>;
using UniqueIcon = UniqueHandle<NullHandleTraits<HICON, destroyIconHandle>>;
using UniqueAccelerators = UniqueHandle<NullHandleTraits<HACCEL, destroyAcceleratorTable>>;
using UniqueModule = UniqueHandle<NullHandleTraits<HMODULE, freeModule>>;
using UniqueRegistryKey = UniqueHandle<NullHandleTraits<HKEY, closeRegistryKey>>;
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;

// A window's device context from GetDC, given back with ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        // ReleaseDC needs the window that was given to GetDC, which is why it is kept; null stands
        // for the screen in both calls.
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

} // namespace lumox::framework
