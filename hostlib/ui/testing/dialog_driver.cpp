/*
 * Lets tests operate real windows and dialogues: it finds them by polling the top-level windows,
 * reads their controls, and acts through messages or synthetic input. WaitFor is the common loop
 * under the waiting functions, and WaitForWindow adds the search by owner, class and a caller's
 * test. Clicks and commands are posted, so they take effect only when the dialogue's thread
 * handles its messages; a caller has to wait for the result before checking it.
 */
#include "hostlib/ui/testing/dialog_driver.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <string>

namespace lumox::ui::testing {
namespace {

// Carries one search through the LPARAM of EnumWindows. It refers to the caller's objects, so it
// must not outlive the WaitForWindow call that made it.
struct WindowSearch {
    const WindowOwner& owner;
    const char* className;
    const std::function<bool(HWND)>& accept;
    HWND found = nullptr;
};

BOOL CALLBACK AcceptWindow(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    // Holds 15 characters and a NUL, which is enough for "#32770"; a longer class name arrives cut
    // and cannot match.
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // A non-zero thread decides alone; the process is compared only when the thread is 0.
    const bool owned = search.owner.thread != 0 ? thread == search.owner.thread : process == search.owner.process;
    // The caller's test comes last, so it sees only visible windows of the right owner and class.
    // TRUE continues the enumeration, FALSE stops it.
    if (!owned || std::string(name) != search.className || !IsWindowVisible(window) || !search.accept(window))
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

// Posting returns at once, even if the click opens a modal dialogue that would keep a sent message
// waiting.
void PressButton(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        // The condition is tested before the time, so a timeout of 0 still gives one look. The
        // unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
        // ms.
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(10);
    }
    return true;
}

HWND WaitForWindow(const WindowOwner& owner, const char* className, const std::function<bool(HWND)>& accept,
                  DWORD timeoutMs) {
    WindowSearch search{owner, className, accept};
    WaitFor(
        [&] {
            EnumWindows(AcceptWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

HWND WaitForDialog(const std::function<bool(HWND)>& accept, DWORD timeoutMs) {
    return WaitForWindow({GetCurrentProcessId(), 0}, "#32770", accept, timeoutMs);
}

bool TypeKeys(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        // Each UTF-16 unit needs a press and a release, so "ab" becomes four inputs. The keys go
        // to whichever window has the keyboard focus.
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    // SendInput returns how many events it inserted; fewer than given means that part of the text
    // was not typed.
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool PressKey(WORD virtualKey) {
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

bool WaitUntilGone(HWND window, DWORD timeoutMs) {
    return WaitFor([window] { return !IsWindow(window); }, timeoutMs);
}

bool DismissDialogs(DWORD timeoutMs) {
    const auto any = [](HWND) { return true; };
    return WaitFor(
        [&] {
            // Each pass looks once and cancels at most one dialogue. Success needs a pass that
            // finds none, so dialogues that appear after another closes are cancelled too.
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
    // True means that the tool ended within the time; its exit code is not read. The handles are
    // closed in either case, which does not stop a tool that is still running.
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
    // The name box is a combo box in some dialogues and a plain edit control in others, so the
    // edit control is the fallback.
    HWND box = GetDlgItem(dialog, cmb13) ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
    SetWindowTextA(box, name.c_str());
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

HWND FileList(HWND dialog) {
    // The list sits inside the shell view, not directly in the dialogue. Either may not exist yet,
    // and the null result lets ListedNames try again.
    HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    return view ? FindWindowExA(view, nullptr, WC_LISTVIEWA, nullptr) : nullptr;
}

std::vector<std::string> ListedNames(HWND dialog, DWORD timeoutMs) {
    std::vector<std::string> names;
    WaitFor(
        [&] {
            HWND view = FileList(dialog);
            const int count = view ? static_cast<int>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0)) : 0;
            for (int item = 0; item < count; ++item) {
                char text[MAX_PATH] = {};
                LVITEMA request{};
                request.pszText = text;
                request.cchTextMax = sizeof text;
                SendMessageA(view, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&request));
                names.push_back(text);
            }
            // Polling ends with the first pass that finds an item, so names are not added twice;
            // after a timeout the list is empty.
            return !names.empty();
        },
        timeoutMs);
    return names;
}

std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        // The length excludes the NUL, so 255 characters still fit. A longer text is not fetched
        // but adds an empty string, which keeps the indexes equal to those of the combo box.
        if (SendMessageA(combo, CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

} // namespace lumox::ui::testing
