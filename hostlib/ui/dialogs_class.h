// Dialogs: the message box and the system's file dialogues, members of the class object, every
// dialogue owned by the player's main frame.
#pragma once

namespace lumox {

struct Engine;

void RegisterDialogsClass(Engine& engine);

} // namespace lumox
