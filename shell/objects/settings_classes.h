// The window-settings objects: single class objects bound to "_Appearance_", "_SizeAndPos_",
// "_Interaction_" and "_Behaviour_", each property a field of the run's settings record, re-applied
// at once (settings_writes.h). Without shell services every property reads undefined and every
// write is ignored.
#pragma once

namespace lumox {
struct Engine;
}

namespace lumox::objects {

void RegisterAppearanceClass(Engine& engine);
void RegisterSizeAndPosClass(Engine& engine);
void RegisterInteractionClass(Engine& engine);
void RegisterBehaviourClass(Engine& engine);

} // namespace lumox::objects
