// The header queries: canonicalise, crack with decoding (http and https only), one GET, then one
// answer from the response's headers.
#include "hostlib/net/inet_http.h"

#include "engine/builtins/date/calendar.h"
#include "engine/strings/string_record.h"
#include "hostlib/net/http_exchange.h"
#include "hostlib/net/inet_url.h"
#include "hostlib/net/wininet_loader.h"

#include <optional>
#include <string>

namespace lumox {
namespace {

// Runs `answer` on the sent exchange of the call's URL argument (argument 1); false when any
// step before it fails.
template <typename Answer>
bool WithResponse(MethodCall& c, Answer&& answer) {
    const auto url = c.ansi(1);
    if (!url || HasControlByte(*url)) return false;
    const WinInetHttp api;
    if (!api.ready()) return false;
    DWORD error = 0;
    const auto canonical = CanonicalUrl(api, *url, error);
    if (!canonical) return false;
    const auto cracked = CrackUrl(api, *canonical, true, error);
    if (!cracked) return false;
    HttpExchange exchange(api);
    if (exchange.send(*cracked) != 0) return false;
    answer(exchange);
    return true;
}

} // namespace

void InetGetHttpFileSize(MethodCall& c) {
    c.result = Value::Integer(-1);
    WithResponse(c, [&](const HttpExchange& exchange) {
        if (const auto length = exchange.contentLength()) c.result = Value::Integer(*length);
    });
}

void InetGetHttpFileStatus(MethodCall& c) {
    c.result = Value::Integer(-1);
    WithResponse(c, [&](const HttpExchange& exchange) {
        if (const auto status = exchange.status()) c.result = Value::Integer(*status);
    });
}

void InetGetHttpFileLastModifiedTime(MethodCall& c) {
    c.result = Value::Number(0.0);
    WithResponse(c, [&](const HttpExchange& exchange) {
        SYSTEMTIME time{};
        DWORD size = sizeof time;
        if (!exchange.api().queryInfo(exchange.request(), HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME,
                                      &time, &size, nullptr))
            return;
        // HTTP dates are GMT: the fields are the instant in UTC, whatever the local zone.
        using namespace date;
        const double value = TimeClip(MakeDate(MakeDay(time.wYear, time.wMonth - 1, time.wDay),
                                               MakeTime(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds)));
        if (value == value) c.result = Value::Number(value);
    });
}

void InetGetHttpFileHeader(MethodCall& c) {
    c.result = Value::Null();
    const auto name = c.ansi(2);
    if (!name || name->empty()) return;
    WithResponse(c, [&](const HttpExchange& exchange) {
        if (const auto value = exchange.header(HTTP_QUERY_CUSTOM, *name)) c.result = StringFromAnsi(c.engine, *value);
    });
}

} // namespace lumox
