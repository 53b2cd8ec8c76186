/*
 * Turns on heap.stress only when LUMOX_GC_STRESS is exactly "1", and only after CreateContext has
 * returned; a null context is passed back without reading the variable.
 */
#include "engine/context/environment_context.h"

#include "engine/core/engine.h"

#include <cstdlib>
#include <cstring>

namespace lumox {

namespace {

bool GcStressRequested() {
    const char* value = std::getenv("LUMOX_GC_STRESS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

} // namespace

ScriptContext* CreateContextFromEnvironment(const ContextOptions* options) {
    ScriptContext* context = CreateContext(options);
    if (context != nullptr && GcStressRequested()) context->engine->heap.stress = true;
    return context;
}

} // namespace lumox
