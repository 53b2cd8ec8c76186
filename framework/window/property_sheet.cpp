#include "framework/window/property_sheet.h"

#include "framework/core/guard.h"

#include <prsht.h>

namespace lumox::framework {

namespace {
const wchar_t kPageProperty[] = L"Lumox.PropertyPage";
}

PropertyPage::PropertyPage(HINSTANCE instance, UINT templateId) : instance_(instance), templateId_(templateId) {}

INT_PTR CALLBACK PropertyPage::staticPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<PropertyPage*>(GetPropW(window, kPageProperty));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<PropertyPage*>(reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
        self->hwnd_ = window;
        SetPropW(window, kPageProperty, self);
    }
    if (!self) return FALSE;
    const INT_PTR result = guarded("property page procedure", INT_PTR(FALSE),
                                   [&] { return self->pageProc(message, wParam, lParam); });
    if (message == WM_NCDESTROY) {
        RemovePropW(window, kPageProperty);
        self->hwnd_ = nullptr;
    }
    return result;
}

INT_PTR PropertyPage::pageProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        onInitDialog();
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == PSN_KILLACTIVE || header->code == PSN_APPLY) {
            onLeave();
            SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, header->code == PSN_APPLY ? PSNRET_NOERROR : FALSE);
            return TRUE;
        }
    }
    if (message == WM_COMMAND) {
        if (auto it = commands_.find(LOWORD(wParam)); it != commands_.end()) {
            it->second();
            return TRUE;
        }
    }
    if (const auto* handler = handlers_.find(message)) {
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, (*handler)(wParam, lParam));
        return TRUE;
    }
    return FALSE;
}

INT_PTR PropertySheetDialog::doModal(HWND owner) {
    std::vector<PROPSHEETPAGEA> pages;
    for (PropertyPage* page : pages_) {
        PROPSHEETPAGEA spec{};
        spec.dwSize = sizeof spec;
        spec.hInstance = page->instance_;
        spec.pszTemplate = MAKEINTRESOURCEA(page->templateId_);
        spec.pfnDlgProc = PropertyPage::staticPageProc;
        spec.lParam = reinterpret_cast<LPARAM>(page);
        pages.push_back(spec);
    }
    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    header.hwndParent = owner;
    header.hInstance = pages_.empty() ? nullptr : pages_.front()->instance_;
    header.pszCaption = caption_.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.ppsp = pages.data();
    const INT_PTR result = ::PropertySheetA(&header);
    return result > 0 ? IDOK : IDCANCEL;
}

} // namespace lumox::framework
