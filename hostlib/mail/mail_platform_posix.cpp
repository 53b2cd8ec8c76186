#include "hostlib/mail/mail_platform.h"

#include <time.h>
#include <unistd.h>

namespace lumox::mail {

std::uint32_t ProcessNumber() { return std::uint32_t(::getpid()); }

std::uint32_t TickCount() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u);
}

// There is no registry of content types natively.
std::optional<std::string> RegisteredContentType(const std::string&) { return std::nullopt; }

} // namespace lumox::mail
