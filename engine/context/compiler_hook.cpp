/*
 * Holds one process-wide copy of the compiler's entry points; a table whose two pointers are both
 * null counts as uninstalled.
 */
#include "engine/context/compiler_hook.h"

namespace lumox {

namespace {
ScriptCompiler installed{};
bool isInstalled = false;
} // namespace

void InstallScriptCompiler(const ScriptCompiler& compiler) {
    installed = compiler;
    isInstalled = compiler.compileText != nullptr || compiler.compileFile != nullptr;
}

const ScriptCompiler* InstalledScriptCompiler() { return isInstalled ? &installed : nullptr; }

} // namespace lumox
