// Drives a dialogue of this process from a second thread while the test's thread runs it: finds
// the shown dialogue, reads and sets its controls, presses its buttons through messages, and
// saves a screenshot when something is not found. Every wait is bounded.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

namespace lumox::ui::testing {

constexpr DWORD kDriverWaitMs = 10000;

std::string WindowText(HWND window);
std::string ControlText(HWND dialog, int id);
void SetControlText(HWND dialog, int id, const std::string& text);
// Posts a click to the button (BM_CLICK), so the driver never waits on the dialogue's thread.
void PressButton(HWND dialog, int id);

// A visible "#32770" dialogue of this process that `accept` takes, or null after `timeoutMs`.
HWND WaitForDialog(const std::function<bool(HWND)>& accept, DWORD timeoutMs = kDriverWaitMs);
// Waits until `window` is gone; whether it went in time.
bool WaitUntilGone(HWND window, DWORD timeoutMs = kDriverWaitMs);
// Waits until `condition` holds; whether it did in time.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = kDriverWaitMs);

// A visible pop-up menu window ("#32768") of this process, or null after `timeoutMs`.
HWND WaitForPopupMenu(DWORD timeoutMs = kDriverWaitMs);
// Presses and releases a key as the user would (SendInput): it goes to the foreground thread.
void PressKey(WORD virtualKey);

// Cancels every shown dialogue of this process (a prompt a test did not expect, say) until
// none is left; whether that happened in time.
bool DismissDialogs(DWORD timeoutMs = kDriverWaitMs);

// A screenshot of the whole screen (the session's X display) as a PNG file at `unixPath`.
bool SaveScreenshot(const std::string& unixPath);

// The file dialogue's current folder (CDM_GETFOLDERPATH: in-process only).
std::string FileDialogFolder(HWND dialog);
// Types `name` into the file dialogue's name box and presses OK.
void ChooseInFileDialog(HWND dialog, const std::string& name);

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
