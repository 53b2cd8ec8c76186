// The Flash Player control as the main frame hosts it: the control wrapper with the movie size,
// transparent mode, window dragging and the mouse and key rules of the settings, on the
// subclassed control window.
#pragma once

#include "framework/flash/shockwave_flash.h"
#include "framework/handles/unique_handle.h"
#include "shell/package/settings_record.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace lumox::mainframe {

class TransparentRenderer;

// WM_APP + 3 to the control window: wParam 1 enters transparent mode, 0 leaves it.
constexpr UINT kMessageTransparentMode = WM_APP + 3;

class FlashHost : public framework::CShockwaveFlash {
public:
    // `settings` is the shell's record, read at every message; `frame` the main frame.
    FlashHost(const package::SettingsRecord& settings, HWND& frame);
    ~FlashHost() override;

    // A cursor to show on every WM_SETCURSOR (Application.cursor); null: the control's own.
    std::function<HCURSOR()> customCursor;
    // Revokes the control window's drop target (set by whoever registered one); run before the
    // control goes.
    std::function<void()> revokeDropTarget;
    // Dragging out of the movie: set by a left press the movie gets without a window drag being
    // armed; the next move with a button or modifier flag clears it and runs the slot.
    bool dragPending = false;
    std::function<void()> dragOut;

    int movieWidth = 0, movieHeight = 0;
    bool transparentMode = false;
    std::unique_ptr<TransparentRenderer> renderer;
    bool dragArmed = false, dragging = false;
    POINT dragStartCursor{};
    RECT dragStartWindow{};
    framework::UniqueRegion dragRegion; // when set, dragging starts only inside it
    HWND previousCapture = nullptr;

    // The frame's rectangle when transparent drawing began, restored on leaving.
    RECT transparentStartWindow{};
    // When set, transparent mode uses the window region even where per-pixel alpha exists.
    bool forceRegionTransparency = false;

    // The menu command ids of the control's own items.
    static bool isPlayerCommand(UINT id);
    // Those forwarded from the frame's system menu: all but "About" (20044), which the control
    // is sent only from the right-click and notification menus.
    static bool isSystemMenuPlayerCommand(UINT id) { return isPlayerCommand(id) && id != 20044; }

    // Called with the system menu before it is shown at the cursor (greying what the frame
    // cannot do).
    std::function<void(HMENU menu)> beforeContextMenu;

    // Connects the message handlers; called once the control window exists.
    void attachHandlers();

private:
    LRESULT onLeftButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT onMouseMove(WPARAM wParam);
    LRESULT onLeftButtonUp();
    LRESULT onRightButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT onKey(UINT message, WPARAM wParam);
    LRESULT onTransparentMode(bool enter);
    LRESULT onPaint();
    void endDrag();
    void showSystemMenu();

    const package::SettingsRecord& settings_;
    HWND& frame_;
};

} // namespace lumox::mainframe
