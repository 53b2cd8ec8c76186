// The hooks run inside the dialogue's own procedure: they call only the system, never script
// code, and answer 0 so the dialogue goes on with its default handling.
#include "hostlib/ui/file_dialog.h"

#include "hostlib/ui/file_filter.h"

#include <commdlg.h>

#include <vector>

namespace lumox::ui {
namespace {

// What a hook keeps between notifications, reached through the OPENFILENAMEA's custom data.
struct HookState {
    FileDialogHook hook;
    std::uint32_t viewCommand;
    HWND owner;
    HWND viewSwitched = nullptr;  // the shell view last given the command
};

void CentreOver(HWND dialog, HWND owner) {
    RECT area{};
    if (owner == nullptr || !GetWindowRect(owner, &area)) {
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    RECT box{};
    if (!GetWindowRect(dialog, &box)) return;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SwitchView(HWND dialog, HookState& state) {
    HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    if (view == nullptr || view == state.viewSwitched) return;
    state.viewSwitched = view;
    SendMessageA(view, WM_COMMAND, MAKEWPARAM(state.viewCommand, 0), 0);
}

UINT_PTR CALLBACK FileDialogHookProc(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* ofn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
        SetWindowLongPtrA(child, GWLP_USERDATA, static_cast<LONG_PTR>(ofn->lCustData));
        return 0;
    }
    if (message != WM_NOTIFY) return 0;
    auto* state = reinterpret_cast<HookState*>(GetWindowLongPtrA(child, GWLP_USERDATA));
    if (state == nullptr) return 0;
    const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
    // The hook's window is a child of the Explorer-style dialogue.
    HWND dialog = GetParent(child);
    if (notice->code == CDN_INITDONE) {
        if (state->hook == FileDialogHook::CentreOnOwner) CentreOver(dialog, state->owner);
        if (state->hook == FileDialogHook::ViewMode) SwitchView(dialog, *state);
    } else if (notice->code == CDN_FOLDERCHANGE && state->hook == FileDialogHook::ViewMode) {
        SwitchView(dialog, *state);
    }
    return 0;
}

} // namespace

FileDialogResult RunFileDialog(const FileDialogRequest& request) {
    std::vector<char> buffer(request.bufferChars, '\0');
    request.initialName.copy(buffer.data(), buffer.size() - 1);

    const std::string filter = request.filter ? FilterList(*request.filter) : std::string();
    HookState state{request.hook, request.viewCommand, request.owner};

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = request.owner;
    ofn.lpstrFilter = request.filter ? filter.c_str() : nullptr;
    ofn.nFilterIndex = request.filter ? 1 : 0;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = request.initialFolder ? request.initialFolder->c_str() : nullptr;
    ofn.lpstrDefExt = request.defaultExtension ? request.defaultExtension->c_str() : nullptr;
    ofn.Flags = request.flags;
    if (request.hook != FileDialogHook::None) {
        ofn.Flags |= OFN_ENABLEHOOK;
        ofn.lpfnHook = FileDialogHookProc;
        ofn.lCustData = reinterpret_cast<LPARAM>(&state);
    }

    FileDialogResult result;
    result.chosen = (request.save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn)) != FALSE;
    if (!result.chosen) {
        // The buffer is never a path here: on FNERR_BUFFERTOOSMALL it holds the needed size.
        result.error = CommDlgExtendedError();
        return result;
    }
    result.buffer.assign(buffer.data(), buffer.size());
    result.fileOffset = ofn.nFileOffset;
    return result;
}

std::string PathOf(const FileDialogResult& result) { return result.buffer.substr(0, result.buffer.find('\0')); }

} // namespace lumox::ui
