// A small PE32 image made in memory for the tests: headers, a code section, optionally a
// resource section holding a given tree, a relocation section after it, and a COFF symbol table.
#pragma once

#include "tools/lumox-pack/pe/resource_tree.h"

namespace lumox::pack::testing {

struct SyntheticPe {
    bool withResources = true;
    bool resourcesLast = false;  // no relocation section after the resources
    bool withSymbols = true;
    ResourceTree resources;
};

Bytes makeSyntheticPe(const SyntheticPe& spec);

// The resources a player carries of its own: two icons, a group icon and version data.
ResourceTree playerLikeResources();

} // namespace lumox::pack::testing
