// One GET through WinInet: a session, a connection and a request, each with the members'
// time-outs (Wine passes a session's time-outs on to nothing), the request sent without
// headers or body. No certificate error is ignored. The handles close with the exchange.
#pragma once

#include "hostlib/net/inet_url.h"
#include "hostlib/net/internet_handle.h"
#include "hostlib/net/wininet_loader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumox {

class HttpExchange {
public:
    explicit HttpExchange(const WinInetHttp& api) : api_(api) {}

    // Opens the handles and sends the request for an http or https URL; 0, or the error.
    DWORD send(const CrackedUrl& url);

    HINTERNET request() const { return request_ ? request_->get() : nullptr; }
    const WinInetHttp& api() const { return api_; }

    // The status code; none when the response has no numeric one.
    std::optional<DWORD> status() const;
    // A header as text (`query` an HTTP_QUERY_* value, or HTTP_QUERY_CUSTOM with `name`); none
    // when the response lacks it. The buffer grows once, to the length WinInet reports for
    // what arrived.
    std::optional<std::string> header(DWORD query, const std::string& name = {}) const;
    // Content-Length as a 64-bit decimal; none when missing or not a number.
    std::optional<std::int64_t> contentLength() const;

private:
    const WinInetHttp& api_;
    std::optional<InternetHandle> session_, connection_, request_;
};

// The decimal digits of `text` as a non-negative 64-bit number; none for anything else.
std::optional<std::int64_t> ParseDecimal(const std::string& text);

} // namespace lumox
