// The mail family's entries of a registration list.
#pragma once

namespace lumox {

struct ClassRegistry;

// Fills the Mail entry (both trees).
void RegisterMailClasses(ClassRegistry& registry);

} // namespace lumox
