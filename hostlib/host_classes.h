// The one list of classes: every class an engine of the player, the `lumox` tool and the host
// class tests has. The engine's own classes come first (engine/builtins/builtin_classes.h), then
// each host family of this build fills its places of the registration order: the portable
// families in both trees, the families that need Windows in the win32 tree. A family added here
// is in all of them.
#pragma once

namespace lumox {

struct ClassRegistry;

// The host families alone.
void FillHostFamilyEntries(ClassRegistry& registry);
// The built-ins and the host families.
void FillHostClassEntries(ClassRegistry& registry);

} // namespace lumox
