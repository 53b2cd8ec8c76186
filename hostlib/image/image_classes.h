// The image family's entries of a registration list.
#pragma once

namespace lumox {

struct ClassRegistry;

// Fills the Image entry (its Windows members join it in the win32 tree).
void RegisterImageClasses(ClassRegistry& registry);

} // namespace lumox
