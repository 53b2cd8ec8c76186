// CMyStatusBar: the frame's status bar (created hidden by the frame) subclassed with panes of its
// own — identifier, text, width, border and disabled styles, an icon — five colours and a progress
// bar in pane 0, all painted here instead of by the common control. One record for the run; the
// window part attaches to the current frame's bar on first use and lets go before the frame goes.
#pragma once

#include "framework/window/window.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumox::objects {

inline constexpr UINT kFirstPaneId = 0xB758;

struct StatusPane {
    UINT id = kFirstPaneId;
    std::string text;       // system code page
    int width = 0;          // pixels; pane 0 stretches
    bool noBorder = true;
    bool disabled = false;
    bool keyOff = false;    // a key indicator whose key state is off: drawn like a disabled pane
    HICON icon = nullptr;   // owned
};

class CMyStatusBar : public framework::Window {
public:
    CMyStatusBar();
    ~CMyStatusBar() override;

    std::int64_t backgroundColor, frameColor, textColor, progressBarColor, progressTextColor;
    std::int64_t progress = -1;

    // Rebuilds the panes: pane 0 "Ready", then one per name (key indicators by exact name).
    void init(const std::vector<std::string>& names);
    std::size_t paneCount() const { return panes_.size(); }
    StatusPane& pane(std::size_t index) { return panes_[index]; }
    // Takes ownership of `icon` (null removes it); gives SB_SETICON's result.
    bool setIcon(std::size_t index, HICON icon);
    // Parts and painting again after a change.
    void relayout();
    void redraw();
    // The key indicators follow GetKeyState; redrawn when one changed.
    void refreshKeyPanes();

    // The pane ids of init's names.
    static UINT paneIdOf(const std::string& name, std::size_t index);

private:
    void paint(HDC dc);
    std::vector<StatusPane> panes_;
};

// The bar of the current frame, attached on first use; null without a frame or bar.
CMyStatusBar* CurrentStatusBar();
// Lets go of the frame's bar (before the frame goes); colours and panes are kept for the next.
void ReleaseStatusBar();
// The application's idle pass: key indicators refreshed.
void RefreshStatusBarKeys();

} // namespace lumox::objects
