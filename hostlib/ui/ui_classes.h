// The user-interface family: dialogues.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterUiClasses(ClassRegistry& registry);

} // namespace lumox
