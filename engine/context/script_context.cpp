/*
 * Creates an engine from the host's options, compiles and runs code in it, and destroys it. Source
 * text and source files pass through Compile to module bytes, then share the load, run and free
 * path of RunModule with ready-made modules. Registration, compiling and host callbacks run under
 * RunProtected, so a runtime error comes back as a failure value. Engine and context point at each
 * other, and the context owns the engine.
 */
#include "engine/context/script_context.h"

#include "engine/context/compiler_hook.h"
#include "engine/context/eval_functions.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/module/module.h"
#include "engine/module/module_loader.h"
#include "engine/registry/class_registry.h"
#include "engine/vm/error_frames.h"
#include "engine/vm/interpreter.h"
#include "engine/vm/with_scope.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace lumox {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct ModuleDeleter {
    void operator()(Module* module) const { FreeModule(module); }
};

Engine* CreateEngine(const ContextOptions& options) {
    Engine* engine = NewEngine(options.stackCells);
    if (engine == nullptr) return nullptr;
    engine->hostValue = options.hostValue;
    // Only the undefined-global warning reaches the engine; CompileFlags handles the bits meant
    // for the compiler.
    engine->flags = (options.flags & kOptionWarnUndefined) != 0 ? kEngineWarnUndefined : 0;
    // Conversions call script functions through this pointer; while it is null, an object's own
    // conversion function is not run.
    engine->runFunction = &RunFunctionForConversion;
    engine->vm.hook = options.debugHook;
    engine->vm.hookData = options.hookData;
    engine->vm.reservedOption = options.reserved;
    engine->vm.spareWords[0] = options.spareWords[0];
    engine->vm.spareWords[1] = options.spareWords[1];
    const ClassRegistry& registry = options.registry != nullptr ? *options.registry : DefaultClassRegistry();
    // Registrations may raise, and a partly registered engine is destroyed rather than returned.
    if (!RunProtected(*engine, [&] { RunRegistrations(*engine, registry); })) {
        DestroyEngine(engine);
        return nullptr;
    }
    return engine;
}

int RunModule(ScriptContext& context, Module* parsed) {
    // Owns the module from here on, so it is freed once the run ends, on failure as on success.
    std::unique_ptr<Module, ModuleDeleter> module(parsed);
    if (module == nullptr) return 0;
    return LoadAndRun(*context.engine, *module);
}

// Compiles with the installed compiler; false (with the reason in the error buffer) otherwise.
bool Compile(ScriptContext& context, const char* text, std::size_t length, const char* path,
             std::vector<std::uint8_t>& module) {
    Engine& engine = *context.engine;
    const ScriptCompiler* compiler = InstalledScriptCompiler();
    const std::uint32_t flags = CompileFlags(context.options);
    bool compiled = false;
    const bool ok = RunProtected(engine, [&] {
        // A non-null path selects the file entry and ignores text. A compiler lacking the needed
        // entry is treated like no compiler at all.
        if (path != nullptr && compiler != nullptr && compiler->compileFile != nullptr) {
            compiled = compiler->compileFile(engine, path, flags, module);
        } else if (path == nullptr && compiler != nullptr && compiler->compileText != nullptr) {
            compiled = compiler->compileText(engine, std::string_view(text, length), flags, module);
        } else {
            SetErrorText(engine, kNoCompiler);
        }
    });
    // ok is false when the compiler raised, compiled is false when it rejected the source.
    return ok && compiled;
}

bool HasExtension(const char* path, const char* extension) {
    const std::size_t n = std::strlen(path), m = std::strlen(extension);
    // Also keeps the unsigned n - m from wrapping. Only the path is lower-cased, so extension must
    // be given in lower case: "A.LXC" matches ".lxc".
    if (n < m) return false;
    for (std::size_t i = 0; i < m; ++i) {
        const char c = path[n - m + i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != extension[i]) return false;
    }
    return true;
}

// Whether a file holds a module: after an optional "#" line, the magic.
bool LooksLikeModule(const char* path) {
    File file(std::fopen(path, "rb"));
    if (file == nullptr) return false;
    int c = std::fgetc(file.get());
    if (c == '#') {
        while (c != EOF && c != '\n') c = std::fgetc(file.get());
        c = std::fgetc(file.get());
    }
    char magic[4] = {};
    if (c == EOF) return false;
    // The first byte was already read to test for "#", so three more complete the magic; a shorter
    // file is no module.
    magic[0] = static_cast<char>(c);
    if (std::fread(magic + 1, 1, 3, file.get()) != 3) return false;
    return std::memcmp(magic, "LX1b", 4) == 0;
}

} // namespace

std::uint32_t CompileFlags(const ContextOptions& options) {
    std::uint32_t flags = options.compileOptions;
    if ((options.flags & 0x20) != 0) flags |= 0x4;
    if ((options.flags & 0x1000) != 0) flags |= 0x100000;
    if ((options.flags & 0x2000) != 0) flags |= 0x200000;
    if (options.hostValue != 0) flags |= 0x1;
    return flags;
}

ScriptContext* CreateContext(const ContextOptions* options) {
    auto* context = new (std::nothrow) ScriptContext{options != nullptr ? *options : ContextOptions{}, nullptr};
    if (context == nullptr) return nullptr;
    context->engine = CreateEngine(context->options);
    // The class registrations have already run by now, before this link was set; BindEvalFunctions
    // and later code can rely on it.
    if (context->engine != nullptr) context->engine->context = context;
    if (context->engine == nullptr || !RunProtected(*context->engine, [&] { BindEvalFunctions(*context); })) {
        // Reached with a null engine too, when CreateEngine failed, so DestroyEngine must accept
        // null.
        DestroyEngine(context->engine);
        delete context;
        return nullptr;
    }
    return context;
}

ScriptContext* ContextOfEngine(Engine& engine) { return engine.context; }

void DestroyContext(ScriptContext* context) {
    if (context == nullptr) return;
    // The engine goes first, while the context it points to still exists.
    DestroyEngine(context->engine);
    delete context;
}

int RunModuleBytes(ScriptContext& context, const void* bytes, std::size_t length) {
    return RunModule(context, ParseModule(bytes, length));
}

int RunModuleFile(ScriptContext& context, const char* path) {
    File file(std::fopen(path, "rb"));
    if (file == nullptr) return 0;
    return RunModule(context, ReadModule(file.get()));
}

int RunText(ScriptContext& context, const char* text) {
    return text == nullptr ? 0 : RunTextN(context, text, std::strlen(text));
}

int RunTextN(ScriptContext& context, const char* text, std::size_t length) {
    std::vector<std::uint8_t> module;
    if (!Compile(context, text, length, nullptr, module)) return 0;
    return RunModuleBytes(context, module.data(), module.size());
}

int RunSourceFile(ScriptContext& context, const char* path) {
    std::vector<std::uint8_t> module;
    if (!Compile(context, nullptr, 0, path, module)) return -1;
    Module* parsed = ParseModule(module.data(), module.size());
    // Checked here because RunModule would report a null module as 0, which for source files means
    // a failed run.
    if (parsed == nullptr) return -1;
    return RunModule(context, parsed);
}

int RunScriptFile(ScriptContext& context, const char* path) {
    // A known extension wins over the content. With any other name, a file that cannot be opened
    // takes the source route.
    if (HasExtension(path, ".lxc")) return RunModuleFile(context, path);
    if (HasExtension(path, ".lxs")) return RunSourceFile(context, path);
    return LooksLikeModule(path) ? RunModuleFile(context, path) : RunSourceFile(context, path);
}

int ProtectedCall(ScriptContext& context, ProtectedCallback callback, void* data) {
    return RunProtected(*context.engine, [&] { callback(context, data); }) ? 1 : 0;
}

} // namespace lumox
