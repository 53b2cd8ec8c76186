// Drives a dialogue from a second thread while the test's thread runs it, or one that another
// process shows: finds the shown dialogue or menu, reads and sets its controls, presses its buttons
// through messages, types keys, reads the screen and saves a screenshot when something is not
// found. Every wait is bounded.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lumox::ui::testing {

constexpr DWORD kDriverWaitMs = 10000;

std::string WindowText(HWND window);
std::string ControlText(HWND dialog, int id);
void SetControlText(HWND dialog, int id, const std::string& text);
// Posts a click to the button (BM_CLICK), so the driver never waits on the dialogue's thread.
void PressButton(HWND dialog, int id);

// Whose windows a search takes: a thread's when `thread` is set, otherwise a process's.
struct WindowOwner {
    DWORD process = 0;
    DWORD thread = 0;
};
// A visible window of that class ("#32770" for a dialogue, "#32768" for a menu) of the owner that
// `accept` takes, or null after `timeoutMs`. Works across processes.
HWND WaitForWindow(const WindowOwner& owner, const char* className, const std::function<bool(HWND)>& accept,
                   DWORD timeoutMs = kDriverWaitMs);
// A visible "#32770" dialogue of this process that `accept` takes, or null after `timeoutMs`.
HWND WaitForDialog(const std::function<bool(HWND)>& accept, DWORD timeoutMs = kDriverWaitMs);

// Keyboard input to whichever window has the focus (SendInput): characters, or one key press.
bool TypeKeys(const std::wstring& text);
bool PressKey(WORD virtualKey);
// The colour of a screen pixel.
COLORREF ScreenPixel(int x, int y);
// Waits until `window` is gone; whether it went in time.
bool WaitUntilGone(HWND window, DWORD timeoutMs = kDriverWaitMs);
// Waits until `condition` holds; whether it did in time.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = kDriverWaitMs);

// Cancels every shown dialogue of this process (a prompt a test did not expect, say) until
// none is left; whether that happened in time.
bool DismissDialogs(DWORD timeoutMs = kDriverWaitMs);

// A screenshot of the whole screen (the session's X display) as a PNG file at `unixPath`.
bool SaveScreenshot(const std::string& unixPath);

// The file dialogue's current folder (CDM_GETFOLDERPATH: in-process only).
std::string FileDialogFolder(HWND dialog);
// Types `name` into the file dialogue's name box and presses OK.
void ChooseInFileDialog(HWND dialog, const std::string& name);
// The list view of an Explorer-style file dialogue's folder view; null until it exists.
HWND FileList(HWND dialog);
// The names the file dialogue's folder view lists, once it lists any (bounded wait).
std::vector<std::string> ListedNames(HWND dialog, DWORD timeoutMs = kDriverWaitMs);
// The texts of a combo box's items.
std::vector<std::string> ComboItems(HWND combo);

// Runs `drive` on a second thread; joined when the driver goes or `join` is called.
class DialogDriver {
public:
    explicit DialogDriver(std::function<void()> drive) : thread_(std::move(drive)) {}
    ~DialogDriver() { join(); }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;
    void join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

} // namespace lumox::ui::testing
