// What a built executable holds, as JSON in the shape of a description file: the identifier,
// every settings field, the movie list, the Flash Player package, masks and modules, plus the
// whole resource inventory and the additional-file tree. The package key is a secret: it shows
// as "(set)" unless asked for.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace lumox::pack {

struct ListOptions {
    bool showPackageKey = false;
};

// None with `error` set (naming the file) when it is not a PE image with readable resources.
// Damage that does not stop the listing goes under "problems": a blob that does not inflate, and
// every entry of the additional-file store that extraction would refuse or find damaged.
std::optional<nlohmann::ordered_json> listPackage(const std::string& executable, const ListOptions& options,
                                                  std::string& error);

} // namespace lumox::pack
