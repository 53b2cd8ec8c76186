// A modal property sheet over pages from dialog templates of a module's resources (.rc), each
// page with a handler per message and per command like Dialog. A page is told when it is left
// (another page chosen, or OK) and when the sheet applies; pages never opened are told nothing.
#pragma once

#include "framework/window/message_handlers.h"

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumox::framework {

class PropertyPage {
public:
    PropertyPage(HINSTANCE instance, UINT templateId);
    PropertyPage(const PropertyPage&) = delete;
    PropertyPage& operator=(const PropertyPage&) = delete;
    virtual ~PropertyPage() = default;

    HWND handle() const { return hwnd_; }
    HWND item(int id) const { return GetDlgItem(hwnd_, id); }
    void on(UINT message, MessageHandlers::Handler handler) { handlers_.set(message, std::move(handler)); }
    void onCommand(UINT id, std::function<void()> handler) { commands_[id] = std::move(handler); }

protected:
    // After the page's controls exist.
    virtual void onInitDialog() {}
    // The page is left for another one, or the sheet is ending with OK.
    virtual void onLeave() {}

private:
    friend class PropertySheetDialog;
    static INT_PTR CALLBACK staticPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR pageProc(UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_;
    UINT templateId_;
    HWND hwnd_ = nullptr;
    MessageHandlers handlers_;
    std::unordered_map<UINT, std::function<void()>> commands_;
};

class PropertySheetDialog {
public:
    explicit PropertySheetDialog(std::string caption) : caption_(std::move(caption)) {}
    void addPage(PropertyPage& page) { pages_.push_back(&page); }
    // IDOK when the sheet ended with OK, IDCANCEL otherwise (also when it could not be shown).
    INT_PTR doModal(HWND owner);

private:
    std::string caption_;
    std::vector<PropertyPage*> pages_;
};

} // namespace lumox::framework
