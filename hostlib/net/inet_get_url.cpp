// getUrl: http and https through one GET of their own (its time-outs hold, unlike those of
// InternetOpenUrlA), other URLs through InternetOpenUrlA, an FTP server first checked for its
// greeting. The local file is opened only once the remote side answered with success, and is
// written in 512-byte blocks with onGetUrl(1, bytes so far) after each, while reads from WinInet
// are larger (small reads cost dearly).
#include "hostlib/net/inet_http.h"

#include "engine/context/engine_calls.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "framework/handles/unique_handle.h"
#include "hostlib/net/ftp_greeting_probe.h"
#include "hostlib/net/http_exchange.h"
#include "hostlib/net/inet_timeout.h"
#include "hostlib/net/inet_url.h"
#include "hostlib/net/internet_handle.h"
#include "hostlib/net/wininet_loader.h"
#include "hostlib/net/wininet_messages.h"
#include "hostlib/player/player_host.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace lumox {
namespace {

constexpr DWORD kBlock = 512;
constexpr DWORD kReadSize = 64 * 1024;
constexpr DWORD kOpenUrlFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;

enum class Verdict { Go, Stop, EngineEnded };

// Calls onGetUrl(code, text) when the object has a handler; its result, as a boolean, says
// whether to go on.
Verdict Notify(Engine& engine, const GetUrlHandler& handler, int code, const std::string& text) {
    if (handler.function.tag != TAG_FUNCTION) return Verdict::Go;
    bool go = true;
    const EventOutcome outcome = RunPlayerEvent(engine, [&] {
        const Value cells[3] = {Value::Integer(2), Value::Integer(code), StringFromAnsi(engine, text)};
        const int ran = CallValue(engine, &handler.self, handler.function, 3, cells);
        if (ran != 0) go = ToBoolean(engine.lastResult);
        return ran;
    });
    if (outcome == EventOutcome::EngineEnded) return Verdict::EngineEnded;
    return go ? Verdict::Go : Verdict::Stop;
}

// The remote side of a download, opened and answered with success.
struct Source {
    std::optional<InternetHandle> session;
    std::optional<InternetHandle> openedUrl;  // InternetOpenUrlA's handle (ftp and the rest)
    std::optional<HttpExchange> http;         // http and https
    std::optional<std::int64_t> length;       // what the server declared, when it did

    HINTERNET handle() const { return http ? http->request() : openedUrl->get(); }
};

// Opens the URL into `source`; false with the failure's message in `message` when it cannot.
bool OpenSource(const WinInetHttp& api, const std::string& url, Source& source, std::string& message) {
    DWORD error = 0;
    const auto canonical = CanonicalUrl(api, url, error);
    const auto cracked = canonical ? CrackUrl(api, *canonical, false, error) : std::nullopt;
    if (!cracked) {
        message = WinInetErrorText(api, error);
        return false;
    }
    if (cracked->scheme == INTERNET_SCHEME_HTTP || cracked->scheme == INTERNET_SCHEME_HTTPS) {
        source.http.emplace(api);
        if (const DWORD failed = source.http->send(*cracked); failed != 0) {
            message = WinInetErrorText(api, failed);
            return false;
        }
        const auto status = source.http->status();
        if (!status) {
            message = "The server's answer has no status code.";
            return false;
        }
        if (*status < 200 || *status > 299) {
            message = "The server answered with status " + std::to_string(*status) + ".";
            return false;
        }
        source.length = source.http->contentLength();
        return true;
    }
    if (cracked->scheme == INTERNET_SCHEME_FTP) {
        const unsigned short port = cracked->port != 0 ? cracked->port : INTERNET_DEFAULT_FTP_PORT;
        if (AwaitFtpGreeting(cracked->host, port, InetTimeoutMs()) == FtpGreeting::Silent) {
            message = "The FTP server did not greet within " + std::to_string(InetTimeoutMs() / 1000) + " s.";
            return false;
        }
    }
    source.session.emplace(api.closeHandle,
                           api.open(kInetUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!*source.session) {
        message = WinInetErrorText(api, GetLastError());
        return false;
    }
    ApplyInetTimeouts(api.setOption, source.session->get());
    source.openedUrl.emplace(api.closeHandle,
                             api.openUrl(source.session->get(), canonical->c_str(), nullptr, 0, kOpenUrlFlags, 0));
    if (!*source.openedUrl) {
        message = WinInetErrorText(api, GetLastError());
        return false;
    }
    ApplyInetTimeouts(api.setOption, source.openedUrl->get());
    return true;
}

} // namespace

void InetGetUrl(MethodCall& c, const GetUrlHandler& handler) {
    Engine& engine = c.engine;
    c.result = Value::Boolean(false);
    const auto url = c.ansi(1);
    const auto path = c.ansi(2);
    if (!url || !path || path->empty()) return;
    // The result cell belongs to the engine: it is written only while the engine is there.
    Value& result = c.result;
    if (HasControlByte(*url)) {
        Notify(engine, handler, 0, "The URL holds a control character.");
        return;
    }
    const WinInetHttp api;
    if (!api.ready()) {
        Notify(engine, handler, 0, "WinInet is not available.");
        return;
    }
    std::string message;
    Source source;
    if (!OpenSource(api, *url, source, message)) {
        Notify(engine, handler, 0, message);
        return;
    }
    const framework::UniqueKernelHandle file(
        CreateFileA(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    std::vector<char> buffer(kReadSize);
    std::int64_t written = 0;
    for (;;) {
        DWORD got = 0;
        if (!api.readFile(source.handle(), buffer.data(), kReadSize, &got)) return;
        if (got == 0) break;
        for (DWORD offset = 0; offset < got; offset += kBlock) {
            const DWORD count = std::min(kBlock, got - offset);
            DWORD done = 0;
            if (!WriteFile(file.get(), buffer.data() + offset, count, &done, nullptr) || done != count) return;
            written += count;
            const Verdict verdict = Notify(engine, handler, 1, std::to_string(written));
            if (verdict != Verdict::Go) return;
        }
        // A server that sends more than it declared is not believed either.
        if (source.length && written > *source.length) return;
    }
    // WinInet reports a body cut short as a normal end: the declared length decides.
    result = Value::Boolean(!source.length || written == *source.length);
}

} // namespace lumox
