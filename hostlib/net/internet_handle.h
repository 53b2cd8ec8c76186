// A WinInet handle, closed once, through the InternetCloseHandle of the function set that
// opened it (WinInet is loaded at run time, so the closing function is a value).
#pragma once

#include <windows.h>
#include <wininet.h>

namespace lumox {

class InternetHandle {
  public:
    InternetHandle(decltype(&InternetCloseHandle) close, HINTERNET handle) : close_(close), handle_(handle) {}
    ~InternetHandle() {
        if (handle_ != nullptr) close_(handle_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    decltype(&InternetCloseHandle) close_;
    HINTERNET handle_;
};

} // namespace lumox
