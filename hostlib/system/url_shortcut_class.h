// URLShortcut: an Internet shortcut (.url) read, changed and saved through the shell's object.
#pragma once

namespace lumox {

struct Engine;

void RegisterUrlShortcutClass(Engine& engine);

} // namespace lumox
