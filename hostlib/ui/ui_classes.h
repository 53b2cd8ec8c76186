// The user-interface family: dialogues and menus.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterUiClasses(ClassRegistry& registry);

} // namespace lumox
