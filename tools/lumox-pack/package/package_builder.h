// Builds a player executable from a description: a copy of the player whose resource section
// carries the package (identifier, fingerprint, settings, movie list, About picture, Flash Player
// package, window masks, script modules) with the additional-file store appended. The output is
// written beside its final name and renamed into place only when complete, so a failure leaves
// no half-written executable.
#pragma once

#include "tools/lumox-pack/description/application_description.h"

#include <string>
#include <vector>

namespace lumox::pack {

struct BuildReport {
    bool ok = false;
    std::string error;
    std::vector<std::string> warnings;
};

BuildReport buildPackage(const ApplicationDescription& description, const std::string& playerPath,
                         const std::string& outputPath);

} // namespace lumox::pack
