// The script class Mail: one MIME message that scripts load, edit and save.
#pragma once

namespace lumox {

struct Engine;

// Binds the class object to the global `Mail`.
void RegisterMailClass(Engine& engine);

} // namespace lumox
