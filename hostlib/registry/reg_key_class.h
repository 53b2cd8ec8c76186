// RegKey: one open registry key. Its members open, create and delete keys below it (or below a
// root named in the path), read its sub-key names and values, and write RegValue objects.
#pragma once

namespace lumox {

struct Engine;

void RegisterRegKeyClass(Engine& engine);

} // namespace lumox
