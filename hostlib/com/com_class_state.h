// What the ActiveXObject class keeps for its engine, in the class's state: whether it started
// COM, the class-wide onError handler, and the type-information cache.
#pragma once

#include "hostlib/com/registration_free.h"
#include "hostlib/com/type_info_cache.h"

namespace lumox {

struct Engine;
struct NativeClass;
struct Pin;

struct ComClassState {
    bool uninitialize = false;  // CoInitialize succeeded for this engine: undone with the class
    Pin* onError = nullptr;     // the handler function, pinned while it is the handler
    bool reporting = false;     // the handler is running: its own failures only reach the trace
    TypeInfoCache typeInfos;
    RegistrationFreeClasses registrationFree;  // its DLLs are freed before COM ends
};

// The state of the ActiveXObject class `cls`; null when it has none.
ComClassState* ComStateOf(const NativeClass* cls);
// The state of the engine's ActiveXObject class; null when the global no longer holds it.
ComClassState* ComStateOf(Engine& engine);

} // namespace lumox
