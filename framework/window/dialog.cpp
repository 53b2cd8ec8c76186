/*
 * Runs a resource template as a modal dialog and routes its messages to one object. The object's
 * address arrives with WM_INITDIALOG and stays in a window property until WM_NCDESTROY, so the
 * static procedure can find it in between. Commands go to their own handler first, then to onOK or
 * onCancel, and what is left goes to the message handlers.
 */
#include "framework/window/dialog.h"

#include "framework/core/guard.h"

namespace lumox::framework {

namespace {
const wchar_t kDialogProperty[] = L"Lumox.Dialog";
}

Dialog::Dialog(HINSTANCE instance, UINT templateId) : instance_(instance), templateId_(templateId) {}

INT_PTR Dialog::doModal(HWND owner) {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(templateId_), owner, staticDialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void Dialog::endDialog(INT_PTR result) {
    if (hwnd_) EndDialog(hwnd_, result);
}

INT_PTR CALLBACK Dialog::staticDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<Dialog*>(GetPropW(window, kDialogProperty));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        self->hwnd_ = window;
        SetPropW(window, kDialogProperty, self);
    }
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no object is known yet.
    if (!self) return FALSE;
    INT_PTR result = guarded("dialog procedure", INT_PTR(FALSE),
                             [&] { return self->dialogProc(message, wParam, lParam); });
    if (message == WM_NCDESTROY) {
        RemovePropW(window, kDialogProperty);
        self->hwnd_ = nullptr;
    }
    return result;
}

INT_PTR Dialog::dialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return onInitDialog() ? TRUE : FALSE;
    if (message == WM_COMMAND) {
        const UINT id = LOWORD(wParam);
        if (auto it = commands_.find(id); it != commands_.end()) {
            it->second();
            return TRUE;
        }
        if (id == IDOK) {
            onOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            onCancel();
            return TRUE;
        }
    }
    if (const auto* handler = handlers_.find(message)) {
        // TRUE only tells the system that the message was handled; the handler's own value travels
        // in DWLP_MSGRESULT.
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, (*handler)(wParam, lParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace lumox::framework
