// The media family's registration: MCI and Sound (win32 tree).
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterMediaClasses(ClassRegistry& registry);

} // namespace lumox
