// Script contexts: creation options, the registration order, module files, the compile hook,
// eval, protected calls and the error buffer.
#include "engine/context/compiler_hook.h"
#include "engine/context/engine_calls.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/module/code_builder.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/vm/vm_test_support.h"
#include "engine/vm/with_scope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace lumox {
namespace {

// Shared by the tests of this process, so a test that reads it clears it first.
std::vector<int> registered;
void First(Engine&) { registered.push_back(1); }
void Second(Engine&) { registered.push_back(2); }
void Failing(Engine& engine) { RaiseError(engine, "Out of memory"); }

// Destroys the context even when an ASSERT leaves the test early.
struct ContextHolder {
    explicit ContextHolder(const ContextOptions& options) : context(CreateContext(&options)) {}
    ~ContextHolder() { DestroyContext(context); }
    ScriptContext* context;
};

TEST(ScriptContext, DefaultsWarnOnUndefinedGlobalsAndRunTheListInOrder) {
    ClassRegistry registry;
    // The slots are filled in the opposite order to the expected log: First sits under REG_DATE
    // and must run before Second under REG_STRING, so {1, 2} comes from the registry's own order.
    registry.entries[REG_STRING] = &Second;
    registry.entries[REG_DATE] = &First;
    ContextOptions options;
    options.registry = &registry;
    registered.clear();
    ContextHolder holder(options);
    ASSERT_NE(holder.context, nullptr);
    EXPECT_EQ(registered, (std::vector<int>{1, 2}));
    Engine& engine = *holder.context->engine;
    // The default flags 0x58200 contain 0x200, which CreateEngine turns into kEngineWarnUndefined;
    // the default 0x1000 stack cells are the 4096 below.
    EXPECT_EQ(engine.flags & kEngineWarnUndefined, kEngineWarnUndefined);
    EXPECT_EQ(engine.stackSize, 4096u);
    EXPECT_EQ(engine.globals.cells[Intern(engine, "eval")].tag, TAG_NATIVE);
    EXPECT_EQ(engine.globals.cells[Intern(engine, "evals")].tag, TAG_NATIVE);
    EXPECT_EQ(SymbolName(engine, 4), "valueOf");
    EXPECT_EQ(ContextOfEngine(engine), holder.context);
}

TEST(ScriptContext, AFailingRegistrationFailsCreation) {
    ClassRegistry registry;
    registry.entries[REG_MATH] = &Failing;
    ContextOptions options;
    options.registry = &registry;
    // The raise is caught inside CreateEngine, which destroys the half-built engine; CreateContext
    // then frees the context and returns null.
    EXPECT_EQ(CreateContext(&options), nullptr);
}

TEST(ScriptContext, CompileFlagsFollowTheFlagsOption) {
    ContextOptions options;
    EXPECT_EQ(CompileFlags(options), 0u);
    // 0x20 gives 0x4, 0x1000 gives 0x100000 and 0x2000 gives 0x200000. A host value adds 0x1
    // merely by being nonzero; the 9 itself is not carried over.
    options.flags = 0x20 | 0x1000 | 0x2000;
    options.hostValue = 9;
    EXPECT_EQ(CompileFlags(options), 0x4u | 0x100000u | 0x200000u | 0x1u);
}

class ContextTest : public testing::VmTest {
protected:
    void TearDown() override {
        VmTest::TearDown();
        // The hook is process-wide, so a compiler left installed would reach later tests that
        // expect none.
        InstallScriptCompiler({});
        for (const auto& path : files) std::filesystem::remove(path);
    }
    std::filesystem::path TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = std::filesystem::temp_directory_path() / ("lumox-vm-" + name);
        std::FILE* file = std::fopen(path.string().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        files.push_back(path);
        return path;
    }

    std::vector<std::filesystem::path> files;
};

// The pushed value is what .main leaves as the last result, which lets a test recognise the module
// that ran.
std::vector<std::uint8_t> ModuleReturning(std::int64_t value) {
    CodeBuilder b;
    b.function(".main").pushInteger(value);
    return b.build();
}

TEST_F(ContextTest, ScriptFilesAreRunAsModulesOrSourcesByExtensionAndMagic) {
    const auto lxc = TempFile("a.lxc", ModuleReturning(11));
    ASSERT_EQ(RunScriptFile(*context, lxc.string().c_str()), 1) << Error();
    EXPECT_EQ(engine->lastResult.as.integer, 11);

    // ".script" matches neither known extension, so LooksLikeModule must skip the "#" line and
    // find the magic; the module reader has to accept the same leading line.
    std::vector<std::uint8_t> withLine = ModuleReturning(12);
    const std::string line = "#!lumox\n";
    withLine.insert(withLine.begin(), line.begin(), line.end());
    const auto plain = TempFile("b.script", withLine);
    ASSERT_EQ(RunScriptFile(*context, plain.string().c_str()), 1) << Error();
    EXPECT_EQ(engine->lastResult.as.integer, 12);

    EXPECT_EQ(RunModuleFile(*context, "/no/such/file.lxc"), 0);
    // Without a compiler a source file gives -1, whereas RunText gives 0 with the same message.
    const auto source = TempFile("c.lxs", {'x', '=', '1'});
    EXPECT_EQ(RunScriptFile(*context, source.string().c_str()), -1);
    EXPECT_EQ(Error(), kNoCompiler);
}

// A stand-in compiler: any text compiles to a module whose result is the text's length.
bool CompileLength(Engine& engine, std::string_view text, std::uint32_t, std::vector<std::uint8_t>& module) {
    ClearError(engine);
    if (text == "bad") {
        SetErrorText(engine, "error: line 0: bad");
        return false;
    }
    module = ModuleReturning(static_cast<std::int64_t>(text.size()));
    return true;
}

TEST_F(ContextTest, RunTextAndEvalGoThroughTheInstalledCompiler) {
    EXPECT_EQ(RunText(*context, "abc"), 0);
    EXPECT_EQ(Error(), kNoCompiler);
    // One entry point is enough to count as installed; compileFile can stay null because no source
    // file is run here.
    InstallScriptCompiler({&CompileLength, nullptr});
    ASSERT_EQ(RunText(*context, "abcd"), 1);
    EXPECT_EQ(engine->lastResult.as.integer, 4);
    EXPECT_EQ(RunTextN(*context, "bad", 3), 0);
    EXPECT_EQ(Error(), "error: line 0: bad");

    const Value evalFunction = engine->globals.cells[Intern(*engine, "eval")];
    const Value text = StringFromAnsi(*engine, "12345");
    // The first cell counts the arguments, while the 2 passed to CallValue counts the cells, so
    // one argument takes two cells.
    const Value cells[2] = {Value::Integer(1), text};
    ASSERT_EQ(CallValue(*engine, nullptr, evalFunction, 2, cells), 1) << Error();
    EXPECT_EQ(engine->lastResult.as.integer, 5);
    // eval hands back a non-string argument unchanged, without compiling.
    const Value number[2] = {Value::Integer(1), Value::Number(2.5)};
    ASSERT_EQ(CallValue(*engine, nullptr, evalFunction, 2, number), 1);
    EXPECT_EQ(engine->lastResult.as.real, 2.5);
    // Zero cells still reach eval as one cell holding 0, so it finds no argument and yields
    // undefined.
    ASSERT_EQ(CallValue(*engine, nullptr, evalFunction, 0, nullptr), 1);
    EXPECT_EQ(engine->lastResult.tag, TAG_UNDEFINED);
}

// Sets the flag before raising, so the test can tell a callback that raised from one that never
// ran.
void RaiseInside(ScriptContext& context, void* data) {
    *static_cast<bool*>(data) = true;
    RaiseError(*context.engine, "Can't convert to object");
}

TEST_F(ContextTest, ProtectedCallReportsAnEscapedError) {
    bool ran = false;
    EXPECT_EQ(ProtectedCall(*context, &RaiseInside, &ran), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Error(), "Runtime error: Can't convert to object");
}

TEST_F(ContextTest, TheErrorBufferKeeps1023Characters) {
    CodeBuilder b;
    b.function(".main").pushString(std::u16string(2000, u'y')).op(OP_THROW);
    const std::vector<std::uint8_t> bytes = b.build();
    EXPECT_EQ(RunModuleBytes(*context, bytes.data(), bytes.size()), 0);
    // The thrown text of 2000 characters is cut to 1023 when it becomes the error message.
    EXPECT_EQ(Error(), std::string(1023, 'y'));

    CodeBuilder c;
    auto caught = c.label();
    // The throw lands on the caught label with the value on the stack, and that value becomes the
    // module's result.
    c.function(".main").jump(OP_TRY, caught).pushString(std::u16string(2000, u'z')).op(OP_THROW).place(caught);
    const std::vector<std::uint8_t> caughtBytes = c.build();
    ASSERT_EQ(RunModuleBytes(*context, caughtBytes.data(), caughtBytes.size()), 1);
    EXPECT_EQ(StringToAnsi(engine->lastResult).size(), 2000u) << "a caught value is the value itself";
}

} // namespace
} // namespace lumox
