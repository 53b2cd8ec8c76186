// Boolean: Boolean(x) and new Boolean(x) give ToBoolean(x) (false without an argument), a
// primitive value, never a wrapper. The tag class of booleans: toString gives "true" / "false",
// valueOf the boolean itself; on the class object "[type Function]" and the Boolean global.
#pragma once

namespace lumox {
struct Engine;
}

namespace lumox::corelib {

void RegisterBooleanClass(Engine& engine);

} // namespace lumox::corelib
