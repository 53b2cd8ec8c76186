// The host's handle on one script world: the creation options and the engine. This header is
// the embedding interface of the engine: create a context, run modules and source text in it,
// and destroy it.
#pragma once

#include "engine/value/value.h"
#include "engine/vm/vm_state.h"

#include <cstddef>
#include <cstdint>

namespace lumox {

struct Engine;
struct ClassRegistry;

struct ContextOptions {
    std::uint32_t stackCells = 0x1000;
    std::intptr_t reserved = 2;
    std::intptr_t hostValue = 0;
    // Bit 9: warn when an undefined global is read; bits 0x20, 0x1000 and 0x2000 select the
    // compiler's line table, missing-semicolon warnings and strict string literals.
    std::uint32_t flags = 0x58200;
    std::uint32_t compileOptions = 0;
    DebugHook debugHook = nullptr;
    void* hookData = nullptr;
    std::intptr_t spareWords[2] = {0, -1};
    // The classes to register; null means the process-wide list (DefaultClassRegistry).
    const ClassRegistry* registry = nullptr;
};

constexpr std::uint32_t kOptionWarnUndefined = 0x200;

struct ScriptContext {
    ContextOptions options;
    Engine* engine;
};

// Null when anything failed (the engine is then destroyed).
ScriptContext* CreateContext(const ContextOptions* options = nullptr);
// The context that owns an engine (classes that compile, e.g. `new Function`, need it); null
// for an engine made without a context.
ScriptContext* ContextOfEngine(Engine& engine);
void DestroyContext(ScriptContext* context);

// 1 ran to the end; 0 a parse failure or a runtime error (message in the error buffer).
int RunModuleBytes(ScriptContext& context, const void* bytes, std::size_t length);
int RunModuleFile(ScriptContext& context, const char* path);
// 0 also when the text does not compile.
int RunText(ScriptContext& context, const char* text);
int RunTextN(ScriptContext& context, const char* text, std::size_t length);
// -1 when the file does not compile or its output does not parse.
int RunSourceFile(ScriptContext& context, const char* path);
// ".lxc" runs a module file, ".lxs" a source file; otherwise the file decides: after an optional
// "#" line, "LX1b" means a module.
int RunScriptFile(ScriptContext& context, const char* path);

using ProtectedCallback = void (*)(ScriptContext& context, void* data);
// 0 when a runtime error escaped the callback.
int ProtectedCall(ScriptContext& context, ProtectedCallback callback, void* data);

// The compiler's flag word for a context's options.
std::uint32_t CompileFlags(const ContextOptions& options);

} // namespace lumox
