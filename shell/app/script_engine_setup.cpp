/*
 * Fills the process-wide class list and installs the script compiler, all inside the initializer
 * of one static.
 */
#include "shell/app/script_engine_setup.h"

#include "engine/builtins/core/core_classes.h"
#include "engine/builtins/corelib/corelib_classes.h"
#include "engine/builtins/date/date_class.h"
#include "engine/builtins/math/math_class.h"
#include "engine/compiler/compiler.h"
#include "engine/interop/interop_classes.h"
#include "engine/registry/class_registry.h"
#include "hostlib/crypto/encryption_class.h"
#include "hostlib/streams/stream_classes.h"

namespace lumox::app {

void setUpScriptEngine() {
    // A function-local static is initialized on the first call only, and C++ makes concurrent
    // first callers wait for it, so the registrations can't run twice or be seen half done.
    static const bool done = [] {
        RegisterCorelibClasses();
        RegisterCoreClasses();
        RegisterClass(REG_DATE, RegisterDateClass);
        RegisterClass(REG_MATH, RegisterMathClass);
        // The portable host classes: streams, ciphers, C structures and DLL calls.
        RegisterStreamClasses(DefaultClassRegistry());
        RegisterCryptoClasses(DefaultClassRegistry());
        RegisterInteropClasses(DefaultClassRegistry());
        compiler::InstallCompiler();
        return true;
    }();
    (void)done;
}

} // namespace lumox::app
