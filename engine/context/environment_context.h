// A script context for the tools and the player, with the settings that the process environment
// gives: LUMOX_GC_STRESS=1 makes the collector run at every allocating instruction, so that a
// reference the collector does not see fails at once instead of some allocations later.
#pragma once

#include "engine/context/script_context.h"

namespace lumox {

// CreateContext, then the environment's settings; null when the context can not be made.
ScriptContext* CreateContextFromEnvironment(const ContextOptions* options = nullptr);

} // namespace lumox
