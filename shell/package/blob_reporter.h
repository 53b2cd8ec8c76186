// Where the package reports a blob that failed to inflate (a message box in the player).
#pragma once

#include <functional>
#include <string>

namespace lumox::package {

using BlobReporter = std::function<void(const std::string& message)>;

} // namespace lumox::package
