// The application's main window: a frame hosting the Flash Player control over its whole client
// area, with the look and behaviour of the settings record (styles, size and position, shape,
// scale mode, background colour, exit keys), the movie loading, and the close sequence.
#pragma once

#include "framework/window/frame_window.h"
#include "shell/bridge/bridge.h"
#include "shell/mainframe/flash_host.h"
#include "shell/mainframe/frame_bridge_host.h"
#include "shell/mainframe/frame_context.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <string>

namespace lumox::mainframe {

// The frame's private messages.
constexpr UINT kMessageReapplyShape = WM_APP + 0x0A;
constexpr UINT kMessageClose = WM_APP + 0x64;
constexpr UINT kMessageScaleMode = WM_APP + 0x7D1;       // lParam: the scaleMode setting
constexpr UINT kMessageBackgroundColour = WM_APP + 0x7D2;
constexpr UINT kCommandFileOpen = 0xE101;                 // ID_FILE_OPEN
constexpr UINT kOpenDialogId = 130;
constexpr UINT kAcceleratorsId = 128;
constexpr UINT kIconId = 128;
constexpr UINT kTrayIconId = 198; // the notification icon's own, unless behaviour 0x2 asks for kIconId
// Not 100: that id is the mouse-tracking timer of a script's Window on this frame.
constexpr UINT_PTR kRetryCloseTimer = 0x4C43;
constexpr UINT kRetryCloseMilliseconds = 50;
constexpr wchar_t kFrameClassName[] = L"LumoxMainFrame";

class CMainFrame : public framework::FrameWindow {
public:
    explicit CMainFrame(FrameContext context);
    ~CMainFrame() override;

    // Registers the class with icon 128 and creates the frame owned by `owner`, with the
    // creation styles corrected by the appearance settings. False when the status bar or the
    // control could not be created (the message was shown).
    bool createMainFrame(HWND owner);

    FlashHost control;
    bool noPackagedMovie = false;
    RECT sizingStart{};
    double aspectRatio = 0;
    // The movie-script bridge (the script context, fscommand and FlashCall); its Lumox_AsynRun
    // queue is run one name per idle pass by runQueuedModule.
    bridge::Bridge& bridge() { return bridge_; }
    // True while more queued names remain.
    bool runQueuedModule();
    // The start-up module: Lumox_Run "Initialize". False when it ended with the boolean false
    // (the application then ends silently); a missing module changes nothing.
    bool runStartupModule();
    bool closePending = false;
    // A menu's modal loop is running (the menu bar opened from the keyboard, a pop-up menu): it runs
    // inside the message that opened it, perhaps the control's own, so the control must stay.
    bool inMenuLoop = false;
    int systemMenuBase = 0;
    bool flashAtLeast8 = false;
    std::wstring flashPlayerFile;        // the file the control was created from ("" by class id)

    void applyStyles(const package::SettingsRecord& settings);
    void applySizeAndPosition(const package::SettingsRecord& settings, const std::string& moviePath);
    void applyShape(const package::SettingsRecord& settings);
    void applyBehaviour(std::uint32_t behaviour, bool show);
    // Size, position and shape again, for the movie the control plays now.
    void applySizeAndShape(const package::SettingsRecord& settings);
    // A script's small icon (the frame owns it and destroys the one it replaces); icon 128 stays
    // the big icon. Null puts icon 128 back.
    void replaceSmallIcon(HICON icon);
    bool loadMovie(const std::string& path);
    void measureAspectRatio();
    // The close sequence's part here: the control released and its window destroyed.
    void releaseControl();

    const package::SettingsRecord& settings() const { return *context_.settings; }

    // The script menus' accelerators, then the frame's own table and the control.
    bool PreTranslateMessage(MSG& message) override;

protected:
    bool onCreated() override;

private:
    void installHandlers();
    void onExitSizeMove();
    void close();
    void openMovie();
    std::string playableMovie(const std::string& path);
    void learnMovieSize(const std::string& path);

    LRESULT onCopyData(const COPYDATASTRUCT* data);

    FrameContext context_;
    FrameBridgeHost bridgeHost_{*this, context_};
    bridge::Bridge bridge_{bridgeHost_};
    HWND self_ = nullptr; // the frame's handle, shared with the control wrapper
    framework::UniqueIcon icon_;
    framework::UniqueIcon scriptIcon_;  // destroyed before the class's icon 128
    int projectorCopies_ = 0;
};

} // namespace lumox::mainframe
