#include "hostlib/net/ftp_session.h"

#include "framework/handles/unique_handle.h"
#include "hostlib/net/ftp_greeting_probe.h"
#include "hostlib/net/inet_timeout.h"
#include "hostlib/net/internet_handle.h"

#include <algorithm>
#include <cstring>

namespace lumox {
namespace {

constexpr DWORD kBlock = 512;
constexpr DWORD kChunk = 64 * 1024;
constexpr DWORD kFindFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
constexpr DWORD kFileFlags = FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD;
// A listing is read to its end, but never without bound.
constexpr int kMostEntries = 1 << 20;

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// The name in find data, never read past its buffer.
std::string FoundName(const WIN32_FIND_DATAA& data) {
    const char* name = data.cFileName;
    return std::string(name, strnlen(name, sizeof data.cFileName));
}

std::int64_t FoundSize(const WIN32_FIND_DATAA& data) {
    return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A FILETIME (100 ns since 1601, UTC) as a time value.
double TimeValue(const FILETIME& time) {
    const std::int64_t ticks = (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<double>((ticks - 116444736000000000LL) / 10000);
}

} // namespace

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

void FtpSession::closeHandles() {
    if (connection_ != nullptr) api_.closeHandle(connection_);
    if (session_ != nullptr) api_.closeHandle(session_);
    connection_ = session_ = nullptr;
}

void FtpSession::close() {
    if (transferring_) closeRequested_ = true;
    else closeHandles();
}

bool FtpSession::connect() {
    if (!ready() || transferring_) return false;
    closeHandles();
    const FtpTarget& t = target_;
    for (const std::string* text : {&t.server, &t.user, &t.password, &t.proxy, &t.proxyUser, &t.proxyPassword}) {
        if (HasLineBreak(*text)) return false;
    }
    const DWORD access = t.proxy.empty()                        ? INTERNET_OPEN_TYPE_PRECONFIG
                         : EqualsIgnoringCase(t.proxy, "direct") ? INTERNET_OPEN_TYPE_DIRECT
                                                                 : INTERNET_OPEN_TYPE_PROXY;
    session_ = api_.open(kInetUserAgent, access, access == INTERNET_OPEN_TYPE_PROXY ? t.proxy.c_str() : nullptr,
                         nullptr, 0);
    if (session_ == nullptr) return false;
    if (access == INTERNET_OPEN_TYPE_PROXY && !t.proxyUser.empty() && !t.proxyPassword.empty()) {
        api_.setOption(session_, INTERNET_OPTION_PROXY_USERNAME, const_cast<char*>(t.proxyUser.c_str()),
                       static_cast<DWORD>(t.proxyUser.size()));
        api_.setOption(session_, INTERNET_OPTION_PROXY_PASSWORD, const_cast<char*>(t.proxyPassword.c_str()),
                       static_cast<DWORD>(t.proxyPassword.size()));
    }
    ApplyInetTimeouts(api_.setOption, session_);
    // Through a proxy the proxy answers; directly, a server that never greets would hold
    // InternetConnectA without end.
    if (access != INTERNET_OPEN_TYPE_PROXY &&
        AwaitFtpGreeting(t.server, t.port, InetTimeoutMs()) == FtpGreeting::Silent) {
        closeHandles();
        return false;
    }
    const bool credentials = !t.user.empty() && !t.password.empty();
    const DWORD flags = INTERNET_FLAG_RELOAD | FTP_TRANSFER_TYPE_BINARY | (t.passive ? INTERNET_FLAG_PASSIVE : 0);
    connection_ = api_.connect(session_, t.server.c_str(), t.port, credentials ? t.user.c_str() : nullptr,
                               credentials ? t.password.c_str() : nullptr, INTERNET_SERVICE_FTP, flags, 0);
    if (connection_ == nullptr) {
        closeHandles();
        return false;
    }
    ApplyInetTimeouts(api_.setOption, connection_);
    return true;
}

bool FtpSession::createDir(const std::string& path) {
    return connected() && !transferring_ && !HasLineBreak(path) && api_.createDirectory(connection_, path.c_str());
}
bool FtpSession::removeDir(const std::string& path) {
    return connected() && !transferring_ && !HasLineBreak(path) && api_.removeDirectory(connection_, path.c_str());
}
bool FtpSession::deleteFile(const std::string& path) {
    return connected() && !transferring_ && !HasLineBreak(path) && api_.deleteFile(connection_, path.c_str());
}
bool FtpSession::rename(const std::string& from, const std::string& to) {
    return connected() && !transferring_ && !HasLineBreak(from) && !HasLineBreak(to) &&
           api_.renameFile(connection_, from.c_str(), to.c_str());
}

std::optional<FtpFileInfo> FtpSession::fileInfo(const std::string& path) {
    if (!connected() || transferring_ || HasLineBreak(path)) return std::nullopt;
    WIN32_FIND_DATAA data{};
    const InternetHandle find(api_.closeHandle, api_.findFirstFile(connection_, path.c_str(), &data, kFindFlags, 0));
    if (find.get() == nullptr) return std::nullopt;
    return FtpFileInfo{FoundSize(data), TimeValue(data.ftLastWriteTime)};
}

std::optional<std::int64_t> FtpSession::listedSize(const std::string& path) {
    const auto info = fileInfo(path);
    return info ? std::optional<std::int64_t>(info->size) : std::nullopt;
}

FtpListing FtpSession::list() {
    FtpListing listing;
    if (!connected() || transferring_) return listing;
    WIN32_FIND_DATAA data{};
    const InternetHandle find(api_.closeHandle, api_.findFirstFile(connection_, "*", &data, kFindFlags, 0));
    if (find.get() == nullptr) return listing;
    int entries = 0;
    do {
        const std::string name = FoundName(data);
        if (name.empty()) continue;  // a line WinInet could not read
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (name != "." && name != "..") listing.folders.push_back(name);
        } else {
            listing.files.push_back(name);
        }
        data = WIN32_FIND_DATAA{};
    } while (++entries < kMostEntries && api_.findNextFile(find.get(), &data));
    return listing;
}

std::optional<std::string> FtpSession::currentDir() {
    if (!connected() || transferring_) return std::nullopt;
    char buffer[MAX_PATH] = {};
    DWORD length = sizeof buffer;
    if (!api_.getCurrentDirectory(connection_, buffer, &length)) return std::nullopt;
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

bool FtpSession::setCurrentDir(const std::string& path) {
    return connected() && !transferring_ && !HasLineBreak(path) && api_.setCurrentDirectory(connection_, path.c_str());
}

template <typename Body>
bool FtpSession::transfer(Body&& body) {
    transferring_ = true;
    const bool done = body();
    transferring_ = false;
    if (closeRequested_) {
        closeRequested_ = false;
        closeHandles();
    }
    return done;
}

bool FtpSession::download(const std::string& remote, const std::string& local, const Progress& progress) {
    if (!connected() || transferring_ || HasLineBreak(remote) || local.empty()) return false;
    // Wine's FtpGetFileSize gives 0 for a file opened for reading: the listing has the size.
    std::int64_t size = listedSize(remote).value_or(0);
    return transfer([&] {
        const InternetHandle file(api_.closeHandle,
                                  api_.openFile(connection_, remote.c_str(), GENERIC_READ, kFileFlags, 0));
        if (file.get() == nullptr) return false;
        DWORD high = 0;
        const DWORD low = api_.getFileSize(file.get(), &high);
        const std::int64_t reported = (static_cast<std::int64_t>(high) << 32) | low;
        if (low != INVALID_FILE_SIZE && reported > 0) size = reported;
        const framework::UniqueKernelHandle out(
            CreateFileA(local.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out) return false;
        std::vector<char> buffer(kChunk);
        std::int64_t done = 0;
        for (;;) {
            DWORD got = 0;
            if (!api_.readFile(file.get(), buffer.data(), kChunk, &got)) return false;
            if (got == 0) break;
            for (DWORD offset = 0; offset < got; offset += kBlock) {
                const DWORD count = std::min(kBlock, got - offset);
                DWORD written = 0;
                if (!WriteFile(out.get(), buffer.data() + offset, count, &written, nullptr) || written != count)
                    return false;
                done += count;
                if (progress && (!progress(done, size) || closeRequested_)) return false;
            }
        }
        // A transfer cut short ends like a whole one: the size decides.
        return size > 0 ? done == size : true;
    });
}

bool FtpSession::upload(const std::string& remote, const std::string& local, const Progress& progress) {
    if (!connected() || transferring_ || HasLineBreak(remote) || local.empty()) return false;
    const framework::UniqueKernelHandle in(CreateFileA(local.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER length{};
    if (!in || !GetFileSizeEx(in.get(), &length)) return false;
    const bool sent = transfer([&] {
        const InternetHandle file(api_.closeHandle,
                                  api_.openFile(connection_, remote.c_str(), GENERIC_WRITE, kFileFlags, 0));
        if (file.get() == nullptr) return false;
        // Small writes cost dearly under Wine, so a chunk is written at once: the handler is asked
        // about its blocks first, and only the blocks it let through are written, so that a stop
        // still ends the upload on a block boundary.
        std::vector<char> buffer(kChunk);
        std::int64_t done = 0;
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(in.get(), buffer.data(), kChunk, &got, nullptr)) return false;
            if (got == 0) break;
            DWORD accepted = got;
            bool stopped = false;
            if (progress) {
                accepted = 0;
                while (accepted < got && !stopped) {
                    accepted += std::min(kBlock, got - accepted);
                    stopped = !progress(done + accepted, length.QuadPart) || closeRequested_;
                }
            }
            for (DWORD offset = 0; offset < accepted;) {
                DWORD written = 0;
                if (!api_.writeFile(file.get(), buffer.data() + offset, accepted - offset, &written) || written == 0)
                    return false;
                offset += written;
            }
            done += accepted;
            if (stopped) return false;
        }
        return done == length.QuadPart;
    });
    // WinInet takes a server's abort (426) at the end of an upload for success, and a small
    // file may sit whole in the socket's buffers when the server stops reading: what the server
    // lists afterwards decides, when it lists the file at all.
    if (!sent || !connected()) return sent;
    const auto stored = listedSize(remote);
    return !stored || *stored == length.QuadPart;
}

} // namespace lumox
