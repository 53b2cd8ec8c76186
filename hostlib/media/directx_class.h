// The DirectX class: full-screen display modes through DirectDraw and the attached joysticks
// through DirectInput (win32). Registered with Joystick.
#pragma once

namespace lumox {

struct Engine;

void RegisterDirectXClasses(Engine& engine);

} // namespace lumox
