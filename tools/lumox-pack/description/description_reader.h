// Reads a description file (JSON, format in tools/lumox-pack/README.md). Any problem gives one
// message naming the field and the reason, e.g. "field 'settings.width': must be a whole number
// from 0 to 65535".
#pragma once

#include "tools/lumox-pack/description/application_description.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::pack {

struct DescriptionResult {
    std::optional<ApplicationDescription> description;
    std::string error;
};

// Relative paths in the text are resolved against `baseFolder`; the files they name must exist.
DescriptionResult parseDescription(std::string_view json, const std::filesystem::path& baseFolder);
DescriptionResult readDescriptionFile(const std::filesystem::path& path);

} // namespace lumox::pack
