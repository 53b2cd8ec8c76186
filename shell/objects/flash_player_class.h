// The script class FlashPlayer: the main frame's movie control, its members by the control's
// published interface, the movie variables a script binds (bound_variables.h), movie arrays and
// objects (movie_values.h), movie file information and the printing setting. It answers nothing
// while there is no control, so that the engine's ordinary handling applies.
#pragma once

namespace lumox {
struct Engine;
}

namespace lumox::objects {

class BindingTables;

void RegisterFlashPlayerClass(Engine& engine);

// The binding tables of the engine's FlashPlayer class; null when the global holds it no more.
BindingTables* FlashPlayerBindings(Engine& engine);

} // namespace lumox::objects
