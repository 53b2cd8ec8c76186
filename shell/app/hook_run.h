// The run of an installation hook: the packaged module of that name in a throw-away script
// context, with the trace sink attached from the start. No window, temporary folder or settings
// are involved.
#pragma once

#include "engine/core/trace_sink.h"
#include "shell/package/resource_source.h"

#include <string>

namespace lumox::app {

enum class HookOutcome {
    Ran,         // the module ran to its end
    Failed,      // it did not load or stopped with a runtime error (the message went to the sink)
    NoModule,    // the package has no module of that name: nothing to do
    NoContext,   // the script context could not be created
};

// `trace` may be null (the output is then discarded).
HookOutcome runInstallHook(package::ResourceSource& resources, const std::string& moduleName, TraceSink* trace);

} // namespace lumox::app
