#include "hostlib/net/http_exchange.h"

#include "hostlib/net/inet_timeout.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace lumox {
namespace {

// Always from the server, nothing written to the cache, the connection kept.
constexpr DWORD kHttpFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;

const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

} // namespace

DWORD HttpExchange::send(const CrackedUrl& url) {
    if (url.scheme != INTERNET_SCHEME_HTTP && url.scheme != INTERNET_SCHEME_HTTPS)
        return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    session_.emplace(api_.closeHandle, api_.open(kInetUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!*session_) return GetLastError();
    ApplyInetTimeouts(api_.setOption, session_->get());
    connection_.emplace(api_.closeHandle,
                        api_.connect(session_->get(), url.host.c_str(), url.port, OrNull(url.user),
                                     OrNull(url.password), INTERNET_SERVICE_HTTP, kHttpFlags, 0));
    if (!*connection_) return GetLastError();
    ApplyInetTimeouts(api_.setOption, connection_->get());
    const DWORD flags = kHttpFlags | (url.scheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0);
    request_.emplace(api_.closeHandle, api_.openRequest(connection_->get(), "GET", url.pathAndExtra.c_str(),
                                                        nullptr, nullptr, nullptr, flags, 0));
    if (!*request_) return GetLastError();
    ApplyInetTimeouts(api_.setOption, request_->get());
    if (!api_.sendRequest(request_->get(), nullptr, 0, nullptr, 0)) return GetLastError();
    return 0;
}

std::optional<DWORD> HttpExchange::status() const {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!api_.queryInfo(request(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status == 0)
        return std::nullopt;
    return status;
}

std::optional<std::string> HttpExchange::header(DWORD query, const std::string& name) const {
    // HTTP_QUERY_CUSTOM takes the name in the buffer and gives the value back in it.
    std::vector<char> buffer(std::max<std::size_t>(20, name.size() + 1), '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::copy(name.begin(), name.end(), buffer.begin());
        buffer[name.size()] = '\0';
        DWORD size = static_cast<DWORD>(buffer.size());
        if (api_.queryInfo(request(), query, buffer.data(), &size, nullptr))
            return std::string(buffer.data(), std::min<std::size_t>(size, buffer.size()));
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || attempt > 0) return std::nullopt;
        // `size` is what WinInet holds for the header that arrived, never a number the server
        // claimed.
        buffer.assign(std::max<std::size_t>(size + 1, name.size() + 1), '\0');
    }
    return std::nullopt;
}

std::optional<std::int64_t> HttpExchange::contentLength() const {
    const auto text = header(HTTP_QUERY_CONTENT_LENGTH);
    return text ? ParseDecimal(*text) : std::nullopt;
}

std::optional<std::int64_t> ParseDecimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        const int digit = ch - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace lumox
