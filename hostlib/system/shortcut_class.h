// Shortcut: a shell link (.lnk) read, changed and saved through the shell's link object.
#pragma once

namespace lumox {

struct Engine;

void RegisterShortcutClass(Engine& engine);

} // namespace lumox
