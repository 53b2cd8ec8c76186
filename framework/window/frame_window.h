// A top-level frame: an owner, a status bar (created hidden) and a layout in which one view fills
// the client area above the status bar when the bar is shown. Its message pretranslation gives
// keys to the accelerator table first, then to the active control.
#pragma once

#include "framework/window/window.h"

namespace lumox::framework {

class FrameWindow : public Window {
public:
    static constexpr UINT kStatusBarId = 0xE801;

    FrameWindow();

    // Creates the frame and its status bar, then calls onCreated; any failure destroys the frame.
    bool createFrame(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
                     const RECT& rect, HWND owner);

    HWND statusBar() const { return statusBar_; }
    void showStatusBar(bool show);
    bool statusBarShown() const;

    // The child that fills the client area (moved through its moveTo). The frame keeps the
    // window handle, not the object, so a view that goes away is simply no longer laid out.
    void setView(Window* view);
    void recalcLayout();

    // An accelerator table of a module's resources (not destroyed: the module owns it).
    bool loadAccelerators(HINSTANCE instance, UINT resourceId);
    void setAccelerators(HACCEL table) { accelerators_ = table; }
    // The window whose active object gets the keys the accelerator table did not take.
    void setActiveControl(Window* control) { activeControl_ = control ? control->handle() : nullptr; }

    bool PreTranslateMessage(MSG& message) override;

    // The application's main frame ends the message loop when it is destroyed.
    void setQuitsOnDestroy(bool quits) { quitsOnDestroy_ = quits; }

protected:
    // The frame's own contents; false fails the creation.
    virtual bool onCreated() { return true; }

private:
    HWND statusBar_ = nullptr; // a child of the frame, destroyed with it
    HWND view_ = nullptr;
    HWND activeControl_ = nullptr;
    HACCEL accelerators_ = nullptr;
    bool quitsOnDestroy_ = false;
};

} // namespace lumox::framework
