/*
 * Runs the whole compilation, from text through parser, code generator and optimizer to module
 * bytes, and connects it to the engine. The core step knows no engine and reports failure through
 * its result; thin wrappers read the file if needed, copy the messages into the engine's error
 * buffer and move the module out. Running out of memory is raised as an engine error instead of a
 * diagnostic line.
 */
#include "engine/compiler/compiler.h"

#include "engine/compiler/char_source.h"
#include "engine/compiler/codegen/code_generator.h"
#include "engine/compiler/diagnostics.h"
#include "engine/compiler/keyword_table.h"
#include "engine/compiler/lexer.h"
#include "engine/compiler/optimizer/optimizer.h"
#include "engine/compiler/output/code_layout.h"
#include "engine/compiler/parser.h"
#include "engine/context/compiler_hook.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace lumox::compiler {

CompileOutput Compile(std::string_view text, const std::string& sourceName, std::uint32_t flags) {
    static const KeywordTable keywords;
    const CompileOptions options = CompileOptions::FromFlags(flags);
    CharSource source(text, sourceName);
    Diagnostics diagnostics;
    Lexer lexer(source, diagnostics, keywords, options.strictStrings);
    SyntaxTree tree;
    Parser parser(lexer, diagnostics, tree, options);
    CompileOutput output;
    try {
        parser.ParseProgram();
        ModuleWriter writer;
        ConstantTable constants(writer);
        // Declared before the list that allocates from it, so that it is destroyed after the list.
        std::pmr::unsynchronized_pool_resource instructionPool;
        InstructionList code(&instructionPool);
        CodeGenerator generator(diagnostics, constants, code);
        generator.Generate(tree);
        Optimize(code);
        // CompileOptions has no field for this bit, so it is tested on the raw flag word.
        const bool withLines = (flags & kCompileLineTable) != 0;
        if (withLines) {
            writer.setSourceName(sourceName);
        }
        WriteCode(code, writer, withLines);
        output.module = writer.finish();
        // Reached only when no stage threw, so a failed compilation keeps ok false and the module
        // empty.
        output.ok = true;
    } catch (const CompileError&) {
        // the error line is in the messages
    }
    // Outside the try block, so warnings and the error line are handed over after a failure too.
    output.messages = diagnostics.messages();
    return output;
}

void HandMessagesToEngine(Engine& engine, const std::string& messages) {
    // One byte stays free for the NUL: of 2000 message bytes, 1023 are copied and the NUL goes to
    // index 1023.
    const std::size_t n = std::min(messages.size(), kErrorBufferSize - 1);
    std::memcpy(engine.errorBuffer, messages.data(), n);
    engine.errorBuffer[n] = '\0';
}

namespace {

bool Finish(Engine& engine, CompileOutput&& output, std::vector<std::uint8_t>& module) {
    HandMessagesToEngine(engine, output.messages);
    // Replaces the caller's bytes even after a failure, then with an empty module.
    module = std::move(output.module);
    return output.ok;
}

} // namespace

bool CompileText(Engine& engine, std::string_view text, std::uint32_t flags, std::vector<std::uint8_t>& module) {
    try {
        return Finish(engine, Compile(text, "string", flags), module);
    } catch (const std::bad_alloc&) {
        RaiseError(engine, "Out of memory");
    }
}

bool CompileFile(Engine& engine, const std::string& path, std::uint32_t flags, std::vector<std::uint8_t>& module) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        const std::string message = "can't open the script file: " + path + "\n";
        // Appends behind the text already there, which must be NUL-terminated; with 1000 bytes
        // used, 23 more fit. The caller's module stays untouched on this path.
        const std::size_t used = std::strlen(engine.errorBuffer);
        const std::size_t n = std::min(message.size(), kErrorBufferSize - 1 - used);
        std::memcpy(engine.errorBuffer + used, message.data(), n);
        engine.errorBuffer[used + n] = '\0';
        return false;
    }
    std::string text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        text.append(block, got);
    }
    std::fclose(file);
    try {
        return Finish(engine, Compile(text, path, flags), module);
    } catch (const std::bad_alloc&) {
        RaiseError(engine, "Out of memory");
    }
}

namespace {

bool CompileFileHook(Engine& engine, const char* path, std::uint32_t flags, std::vector<std::uint8_t>& module) {
    return CompileFile(engine, path, flags, module);
}

} // namespace

void InstallCompiler() {
    InstallScriptCompiler(ScriptCompiler{CompileText, CompileFileHook});
}

} // namespace lumox::compiler
