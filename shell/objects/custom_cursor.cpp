#include "shell/objects/custom_cursor.h"

#include "framework/handles/unique_handle.h"
#include "shell/objects/shell_services.h"
#include "shell/mainframe/main_frame.h"

#include <cstring>

namespace lumox::objects {
namespace {

struct CursorState {
    HCURSOR cursor = nullptr;  // loaded from a file: destroyed when replaced
    int hiddenSteps = 0;       // ShowCursor(FALSE) calls not yet undone
};

CursorState& State() {
    static CursorState state;
    return state;
}

void Hide() {
    CursorState& state = State();
    if (state.hiddenSteps > 0) return;
    // The counter is per thread; hide until it is negative, at most a bounded number of steps.
    while (ShowCursor(FALSE) >= 0 && state.hiddenSteps < 64) ++state.hiddenSteps;
    ++state.hiddenSteps;
}

void Show() {
    CursorState& state = State();
    for (; state.hiddenSteps > 0; --state.hiddenSteps) ShowCursor(TRUE);
}

void Replace(HCURSOR cursor) {
    CursorState& state = State();
    if (state.cursor != nullptr) DestroyCursor(state.cursor);
    state.cursor = cursor;
}

// Shows the cursor at once when the pointer is over the movie control.
void ShowNowOverControl() {
    mainframe::CMainFrame* frame = CurrentFrame();
    if (frame == nullptr || !frame->control.exists()) return;
    POINT point{};
    GetCursorPos(&point);
    HWND control = frame->control.handle(), under = WindowFromPoint(point);
    if (under != control && !IsChild(control, under)) return;
    SetCursor(State().cursor != nullptr ? State().cursor : LoadCursor(nullptr, IDC_ARROW));
}

} // namespace

HCURSOR CustomCursor() { return State().cursor; }

bool SetCustomCursor(const std::string& text, const std::string& additionalPath) {
    if (_stricmp(text.c_str(), "hide") == 0) {
        Hide();
        return true;
    }
    Show();
    auto cursor = static_cast<HCURSOR>(LoadImageA(nullptr, text.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
    if (cursor == nullptr && !additionalPath.empty())
        cursor = static_cast<HCURSOR>(LoadImageA(nullptr, additionalPath.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
    Replace(cursor);
    ShowNowOverControl();
    return cursor != nullptr;
}

void ClearCustomCursor() {
    Show();
    Replace(nullptr);
    ShowNowOverControl();
}

} // namespace lumox::objects
