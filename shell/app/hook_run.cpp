#include "shell/app/hook_run.h"

#include "engine/context/environment_context.h"
#include "engine/core/engine.h"
#include "shell/package/module_cache.h"

#include <cstring>

namespace lumox::app {

HookOutcome runInstallHook(package::ResourceSource& resources, const std::string& moduleName, TraceSink* trace) {
    // A damaged module is told to the trace, like every other message of a windowless run.
    package::ModuleCache modules(resources, [trace](const std::string& message) {
        if (trace) trace->write(message);
    });
    const package::Bytes* module = modules.moduleResource(moduleName);
    if (!module) return HookOutcome::NoModule;

    ScriptContext* context = CreateContextFromEnvironment();
    if (!context) return HookOutcome::NoContext;
    context->engine->traceSink = trace;
    const int ran = RunModuleBytes(*context, module->data(), module->size());
    // The author debugging a hook sees why it stopped.
    if (!ran && trace) {
        const char* message = context->engine->errorBuffer;
        trace->write(std::string_view(message, strnlen(message, kErrorBufferSize)));
    }
    context->engine->traceSink = nullptr;
    DestroyContext(context);
    return ran ? HookOutcome::Ran : HookOutcome::Failed;
}

} // namespace lumox::app
