// The user-interface family: dialogues and font objects.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterUiClasses(ClassRegistry& registry);

} // namespace lumox
