// What a message needs from the system: numbers that make its boundaries unique, and the content
// type the system records for a file extension. One source per platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumox::mail {

std::uint32_t ProcessNumber();
std::uint32_t TickCount();

// The "Content Type" value of HKEY_CLASSES_ROOT\<extension> ("." included); none natively.
std::optional<std::string> RegisteredContentType(const std::string& extension);

} // namespace lumox::mail
