// WinInet, loaded at run time: the player runs without it, and every member that needs it then
// fails. WinInetLibrary is one counted reference to wininet.dll (the first loads it, the last
// frees it); a function set resolves all of its functions or none.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <span>

namespace lumox {

class WinInetLibrary {
public:
    WinInetLibrary();
    ~WinInetLibrary();
    WinInetLibrary(const WinInetLibrary&) = delete;
    WinInetLibrary& operator=(const WinInetLibrary&) = delete;

    // Null when wininet.dll could not be loaded.
    HMODULE module() const { return module_; }

    // One function a set needs: its export name and where its address goes.
    struct Slot {
        const char* name;
        FARPROC* address;
    };
    // Fills every slot; when one export is missing (or the library is), clears them all.
    bool resolve(std::span<const Slot> slots) const;

private:
    HMODULE module_;
};

// The text sent as the user agent of every WinInet session.
inline constexpr const char* kInetUserAgent = "Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)";

// The HTTP members' functions, for the length of one member call.
struct WinInetHttp {
    WinInetHttp();
    // Every function is there.
    bool ready() const { return ready_; }

    decltype(&InternetCanonicalizeUrlA) canonicalizeUrl = nullptr;
    decltype(&InternetOpenA) open = nullptr;
    decltype(&InternetOpenUrlA) openUrl = nullptr;
    decltype(&InternetReadFile) readFile = nullptr;
    decltype(&InternetCloseHandle) closeHandle = nullptr;
    decltype(&InternetCrackUrlA) crackUrl = nullptr;
    decltype(&InternetConnectA) connect = nullptr;
    decltype(&HttpOpenRequestA) openRequest = nullptr;
    decltype(&HttpSendRequestA) sendRequest = nullptr;
    decltype(&HttpQueryInfoA) queryInfo = nullptr;
    // For the time-outs on every handle, and the FTP server's last words in a message.
    decltype(&InternetSetOptionA) setOption = nullptr;
    decltype(&InternetGetLastResponseInfoA) lastResponseInfo = nullptr;

    WinInetLibrary library;

private:
    bool ready_ = false;
};

// The functions of one FTP session, loaded with it and released with it.
struct WinInetFtp {
    WinInetFtp();
    bool ready() const { return ready_; }

    decltype(&InternetOpenA) open = nullptr;
    decltype(&InternetReadFile) readFile = nullptr;
    decltype(&InternetCloseHandle) closeHandle = nullptr;
    decltype(&InternetSetOptionA) setOption = nullptr;
    decltype(&InternetConnectA) connect = nullptr;
    decltype(&FtpFindFirstFileA) findFirstFile = nullptr;
    decltype(&FtpOpenFileA) openFile = nullptr;
    decltype(&FtpGetCurrentDirectoryA) getCurrentDirectory = nullptr;
    decltype(&FtpSetCurrentDirectoryA) setCurrentDirectory = nullptr;
    decltype(&FtpCreateDirectoryA) createDirectory = nullptr;
    decltype(&FtpRemoveDirectoryA) removeDirectory = nullptr;
    decltype(&FtpDeleteFileA) deleteFile = nullptr;
    decltype(&FtpRenameFileA) renameFile = nullptr;
    decltype(&InternetFindNextFileA) findNextFile = nullptr;
    decltype(&InternetWriteFile) writeFile = nullptr;
    decltype(&FtpGetFileSize) getFileSize = nullptr;

    WinInetLibrary library;

private:
    bool ready_ = false;
};

} // namespace lumox
