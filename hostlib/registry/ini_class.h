// Ini: the path of one INI file, read and written through the Windows profile functions.
#pragma once

namespace lumox {

struct Engine;

void RegisterIniClass(Engine& engine);

} // namespace lumox
