// The media family's registration: MCI, Sound, DirectX and Joystick (win32 tree).
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterMediaClasses(ClassRegistry& registry);

} // namespace lumox
