// The IPv4 address of a host given as dotted text or as a name.
#pragma once

#include <winsock2.h>

#include <optional>
#include <string>

namespace lumox {

// Dotted text is taken as it is (no look-up); a name goes through gethostbyname.
std::optional<in_addr> ResolveIPv4(const std::string& host);

} // namespace lumox
