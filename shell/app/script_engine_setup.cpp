#include "shell/app/script_engine_setup.h"

#include "engine/compiler/compiler.h"
#include "engine/registry/class_registry.h"
#include "hostlib/host_classes.h"

namespace lumox::app {

void setUpScriptEngine() {
    static const bool done = [] {
        FillHostClassEntries(DefaultClassRegistry());
        compiler::InstallCompiler();
        return true;
    }();
    (void)done;
}

} // namespace lumox::app
