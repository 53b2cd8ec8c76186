// The user-interface family: dialogues, font objects and menus.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterUiClasses(ClassRegistry& registry);

} // namespace lumox
