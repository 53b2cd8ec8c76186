#include "hostlib/ui/testing/dialog_driver.h"

#include <commdlg.h>
#include <dlgs.h>

#include <string>

namespace lumox::ui::testing {
namespace {

// A visible top-level window of this process with that class name.
struct ClassSearch {
    const char* className;
    HWND found = nullptr;
};

BOOL CALLBACK AcceptClass(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<ClassSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (process != GetCurrentProcessId() || std::string(name) != search.className || !IsWindowVisible(window)) return TRUE;
    search.found = window;
    return FALSE;
}

struct DialogSearch {
    const std::function<bool(HWND)>& accept;
    HWND found = nullptr;
};

BOOL CALLBACK AcceptDialog(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<DialogSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (process != GetCurrentProcessId() || std::string(name) != "#32770" || !IsWindowVisible(window) ||
        !search.accept(window))
        return TRUE;
    search.found = window;
    return FALSE;
}

} // namespace

std::string WindowText(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ControlText(HWND dialog, int id) {
    char text[1024] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void SetControlText(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }

void PressButton(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(10);
    }
    return true;
}

HWND WaitForDialog(const std::function<bool(HWND)>& accept, DWORD timeoutMs) {
    DialogSearch search{accept};
    WaitFor(
        [&] {
            EnumWindows(AcceptDialog, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

HWND WaitForPopupMenu(DWORD timeoutMs) {
    ClassSearch search{"#32768"};
    WaitFor(
        [&] {
            EnumWindows(AcceptClass, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

void PressKey(WORD virtualKey) {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtualKey;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

bool WaitUntilGone(HWND window, DWORD timeoutMs) {
    return WaitFor([window] { return !IsWindow(window); }, timeoutMs);
}

bool DismissDialogs(DWORD timeoutMs) {
    const auto any = [](HWND) { return true; };
    return WaitFor(
        [&] {
            HWND dialog = WaitForDialog(any, 0);
            if (dialog != nullptr) PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return dialog == nullptr;
        },
        timeoutMs);
}

bool SaveScreenshot(const std::string& unixPath) {
    // The X tool is started by its Unix path; Wine runs it as a Unix program.
    std::string command = "/usr/bin/import -window root " + unixPath;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    const bool done = WaitForSingleObject(process.hProcess, kDriverWaitMs) == WAIT_OBJECT_0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return done;
}

std::string FileDialogFolder(HWND dialog) {
    char folder[MAX_PATH] = {};
    SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    return folder;
}

void ChooseInFileDialog(HWND dialog, const std::string& name) {
    HWND box = GetDlgItem(dialog, cmb13) ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
    SetWindowTextA(box, name.c_str());
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

} // namespace lumox::ui::testing
