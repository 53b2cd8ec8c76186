// The control file a "_GetFlashPlayer" module names: a text without ':' is relative to the
// executable's folder, one with ':' is a full path; either way the file must exist.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::bridge {

// '/' turned into '\' and one leading '\' dropped, as for every path a movie or module names.
std::string windowsRelativePath(std::string_view path);

std::optional<std::string> flashPlayerPath(std::string_view named, const std::string& executableFolder,
                                           const std::function<bool(const std::string& file)>& exists);

} // namespace lumox::bridge
