// A modal dialog from a dialog template of a module's resources (.rc), with a handler per
// message and per command. OK and Cancel end the dialog unless a handler says otherwise.
#pragma once

#include "framework/window/message_handlers.h"

#include <windows.h>

#include <functional>
#include <unordered_map>

namespace lumox::framework {

class Dialog {
public:
    Dialog(HINSTANCE instance, UINT templateId);
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    virtual ~Dialog() = default;

    // Runs the dialog; its result is what endDialog was given, -1 when it cannot be created.
    INT_PTR doModal(HWND owner);
    void endDialog(INT_PTR result);
    HWND handle() const { return hwnd_; }
    HWND item(int id) const { return GetDlgItem(hwnd_, id); }

    void on(UINT message, MessageHandlers::Handler handler) { handlers_.set(message, std::move(handler)); }
    void onCommand(UINT id, std::function<void()> handler) { commands_[id] = std::move(handler); }

protected:
    // After the controls exist; true lets the system place the focus.
    virtual bool onInitDialog() { return true; }
    virtual void onOK() { endDialog(IDOK); }
    virtual void onCancel() { endDialog(IDCANCEL); }

private:
    static INT_PTR CALLBACK staticDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR dialogProc(UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_;
    UINT templateId_;
    HWND hwnd_ = nullptr;
    MessageHandlers handlers_;
    std::unordered_map<UINT, std::function<void()>> commands_;
};

} // namespace lumox::framework
