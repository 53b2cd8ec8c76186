// The Joystick class: one DirectInput joystick, polled by the script, with direction and button
// handlers (win32).
#pragma once

#include "engine/value/value.h"

#include <string_view>

namespace lumox {

struct Engine;

void RegisterJoystickClass(Engine& engine);

// A Joystick for the device of that braced GUID text, acquired for the player's main frame;
// null for a malformed or unknown GUID, without a main frame, or on any failure.
Value AcquireJoystickValue(Engine& engine, std::string_view guidText);

} // namespace lumox
