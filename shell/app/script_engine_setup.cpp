#include "shell/app/script_engine_setup.h"

#include "engine/builtins/core/core_classes.h"
#include "engine/builtins/corelib/corelib_classes.h"
#include "engine/compiler/compiler.h"

namespace lumox::app {

void setUpScriptEngine() {
    static const bool done = [] {
        RegisterCorelibClasses();
        RegisterCoreClasses();
        compiler::InstallCompiler();
        return true;
    }();
    (void)done;
}

} // namespace lumox::app
