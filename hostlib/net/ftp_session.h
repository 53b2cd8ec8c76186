// One FTP session through WinInet: the server it connects to, its own set of WinInet functions
// (loaded with it), a session and a connection handle, and the operations of the script's FTP
// object. No engine here: transfers report progress through a callback. Every path and name
// with CR or LF is refused before WinInet sees it (WinInet sends such text as it is, and the
// server would take the rest as commands of their own).
#pragma once

#include "hostlib/net/wininet_loader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumox {

// What a session connects to; user and password are used only when both are set.
struct FtpTarget {
    std::string server;
    INTERNET_PORT port = INTERNET_DEFAULT_FTP_PORT;
    std::string user;
    std::string password;
    bool passive = false;
    std::string proxy;  // empty: the system's setting; "direct" (any case): none
    std::string proxyUser;
    std::string proxyPassword;
};

struct FtpFileInfo {
    std::int64_t size = 0;
    double modified = 0;  // time value (ms since 1970 UTC) of the last write
};

struct FtpListing {
    std::vector<std::string> files;
    std::vector<std::string> folders;  // without "." and ".."
};

class FtpSession {
public:
    explicit FtpSession(FtpTarget target) : target_(std::move(target)) {}
    ~FtpSession() { closeHandles(); }
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Every WinInet function of the session is there.
    bool ready() const { return api_.ready(); }
    const FtpTarget& target() const { return target_; }
    bool connected() const { return connection_ != nullptr; }

    // Closes what is open, then connects; a server that never greets ends in the time-out.
    bool connect();
    // Closes both handles; during a transfer, once the transfer is over.
    void close();

    bool createDir(const std::string& path);
    bool removeDir(const std::string& path);
    bool deleteFile(const std::string& path);
    bool rename(const std::string& from, const std::string& to);
    std::optional<FtpFileInfo> fileInfo(const std::string& path);
    FtpListing list();
    std::optional<std::string> currentDir();
    bool setCurrentDir(const std::string& path);

    // Called after each 512-byte block with the bytes so far and the total (0 when unknown);
    // false stops the transfer. Empty: no calls, larger writes.
    using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;
    // True when every byte of the remote file arrived; the local file is opened only once the
    // remote one is.
    bool download(const std::string& remote, const std::string& local, const Progress& progress);
    // True when every byte of the local file was written.
    bool upload(const std::string& remote, const std::string& local, const Progress& progress);

private:
    void closeHandles();
    std::optional<std::int64_t> listedSize(const std::string& path);
    // Runs a transfer; a close asked for meanwhile happens after it.
    template <typename Body>
    bool transfer(Body&& body);

    WinInetFtp api_;
    FtpTarget target_;
    HINTERNET session_ = nullptr;
    HINTERNET connection_ = nullptr;
    bool transferring_ = false;
    bool closeRequested_ = false;
};

// A CR or LF in the text.
bool HasLineBreak(const std::string& text);

} // namespace lumox
