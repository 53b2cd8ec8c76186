// lumox: compile, run and disassemble Lumox scripts.
//   lumox run [-g] [-p] FILE        run FILE as RunScriptFile does
//   lumox eval [-p] TEXT            run script text
//   lumox compile [-g] FILE -o OUT  write the module bytes
//   lumox dis FILE                  list a module, or a source file compiled first
// -g compiles with line information, -p prints ToString of the last result after a successful
// run. Warnings and trace output go to standard output, one text per line; errors to standard
// error. Exit status: 0 success, 1 runtime error or uncaught throw, 2 compilation failed,
// 64 bad usage.
#include "engine/builtins/core/core_classes.h"
#include "engine/builtins/corelib/corelib_classes.h"
#include "engine/builtins/date/date_class.h"
#include "engine/builtins/math/math_class.h"
#include "engine/compiler/compile_options.h"
#include "engine/compiler/compiler.h"
#include "engine/context/compiler_hook.h"
#include "engine/context/environment_context.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/core/trace_sink.h"
#include "engine/interop/interop_classes.h"
#include "engine/module/disassembler.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/vm/debug_info.h"
#include "hostlib/crypto/encryption_class.h"
#include "hostlib/streams/stream_classes.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSuccess = 0;
constexpr int kRuntimeError = 1;
constexpr int kCompileError = 2;
constexpr int kUsage = 64;

// The context flag that asks the compiler for line information.
constexpr std::uint32_t kContextLineInfoFlag = 0x20;

class StdoutSink : public lumox::TraceSink {
public:
    void write(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
};

// The compile step of the context, wrapped so that the tool sees the outcome and the messages of
// the script's own compilation: the one made while no script runs yet (eval and evals compile
// later, with frames on the stack).
struct ScriptCompilation {
    bool happened = false;
    bool ok = false;
    std::string messages;

    void Record(bool result, const lumox::Engine& engine) {
        if (!happened && engine.stackTop == engine.stackBase()) {
            happened = true;
            ok = result;
            messages = engine.errorBuffer;
        }
    }
} first;

bool CompileTextRecorded(lumox::Engine& engine, std::string_view text, std::uint32_t flags,
                         std::vector<std::uint8_t>& module) {
    const bool ok = lumox::compiler::CompileText(engine, text, flags, module);
    first.Record(ok, engine);
    return ok;
}

bool CompileFileRecorded(lumox::Engine& engine, const char* path, std::uint32_t flags,
                         std::vector<std::uint8_t>& module) {
    const bool ok = lumox::compiler::CompileFile(engine, path, flags, module);
    first.Record(ok, engine);
    return ok;
}

int Usage() {
    std::fputs("usage: lumox run [-g] [-p] FILE\n"
               "       lumox eval [-p] TEXT\n"
               "       lumox compile [-g] FILE -o OUT\n"
               "       lumox dis FILE\n",
               stderr);
    return kUsage;
}

struct Arguments {
    bool lines = false;
    bool print = false;
    std::string output;
    std::vector<std::string> operands;
};

// Options allowed for the command: "g", "p", "o".
std::optional<Arguments> ParseArguments(int argc, char** argv, std::string_view allowed) {
    Arguments arguments;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.size() == 2 && word[0] == '-' && allowed.find(word[1]) != std::string_view::npos) {
            if (word[1] == 'g') {
                arguments.lines = true;
            } else if (word[1] == 'p') {
                arguments.print = true;
            } else if (i + 1 < argc) {
                arguments.output = argv[++i];
            } else {
                return std::nullopt;
            }
        } else {
            // Anything else is an operand, so that script text may start with '-'.
            arguments.operands.push_back(word);
        }
    }
    if (arguments.operands.size() != 1) {
        return std::nullopt;
    }
    return arguments;
}

void PrintMessages(const std::string& messages) {
    std::fputs(messages.c_str(), stderr);
    if (!messages.empty() && messages.back() != '\n') {
        std::fputc('\n', stderr);
    }
}

// Where a runtime error stopped the script (run -g: the module carries line information).
void PrintPosition(const lumox::Engine& engine) {
    const lumox::SourcePosition position = lumox::CurrentSourcePosition(engine);
    if (position.hasSource) {
        std::fprintf(stderr, "at %s, line %u, in %s\n", position.file.c_str(), position.line,
                     position.function.c_str());
    }
}

// The classes every engine of the tool registers: the built-ins and the portable host classes.
void RegisterClasses() {
    lumox::RegisterCorelibClasses();
    lumox::RegisterCoreClasses(); // Array, String and RegExp
    lumox::RegisterClass(lumox::REG_DATE, lumox::RegisterDateClass);
    lumox::RegisterClass(lumox::REG_MATH, lumox::RegisterMathClass);
    lumox::RegisterStreamClasses(lumox::DefaultClassRegistry());
    lumox::RegisterCryptoClasses(lumox::DefaultClassRegistry());
    lumox::RegisterInteropClasses(lumox::DefaultClassRegistry());
}

int Execute(const Arguments& arguments, bool isText) {
    lumox::InstallScriptCompiler(lumox::ScriptCompiler{CompileTextRecorded, CompileFileRecorded});
    RegisterClasses();
    lumox::ContextOptions options;
    if (arguments.lines) {
        options.flags |= kContextLineInfoFlag;
    }
    lumox::ScriptContext* context = lumox::CreateContextFromEnvironment(&options);
    if (context == nullptr) {
        std::fputs("lumox: can't create the script engine\n", stderr);
        return kRuntimeError;
    }
    StdoutSink sink;
    lumox::Engine& engine = *context->engine;
    engine.traceSink = &sink;

    const std::string& operand = arguments.operands.front();
    const int result = isText ? lumox::RunText(*context, operand.c_str())
                              : lumox::RunScriptFile(*context, operand.c_str());
    int status = kSuccess;
    if (first.happened && !first.ok) {
        PrintMessages(first.messages);
        status = kCompileError;
    } else {
        if (first.happened && !first.messages.empty()) {
            PrintMessages(first.messages); // the warnings of a successful compilation
        }
        if (result != 1) {
            PrintMessages(engine.errorBuffer);
            if (arguments.lines) {
                PrintPosition(engine);
            }
            status = kRuntimeError;
        } else if (arguments.print) {
            const std::string text = lumox::StringToAnsi(lumox::ToString(engine, engine.lastResult));
            std::printf("%s\n", text.c_str());
        }
    }
    std::fflush(stdout);
    engine.traceSink = nullptr;
    lumox::DestroyContext(context);
    return status;
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Source text compiled into module bytes; false with the messages on standard error.
bool CompileSource(const std::string& path, const std::string& text, bool lines, std::vector<std::uint8_t>& module) {
    const lumox::compiler::CompileOutput output =
        lumox::compiler::Compile(text, path, lines ? lumox::compiler::kCompileLineTable : 0);
    PrintMessages(output.messages);
    module = output.module;
    return output.ok;
}

int CompileCommand(const Arguments& arguments) {
    const std::string& path = arguments.operands.front();
    std::string text;
    if (!ReadFile(path, text)) {
        std::fprintf(stderr, "can't open the script file: %s\n", path.c_str());
        return kCompileError;
    }
    std::vector<std::uint8_t> module;
    if (!CompileSource(path, text, arguments.lines, module)) {
        return kCompileError;
    }
    std::ofstream out(arguments.output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "lumox: can't write %s\n", arguments.output.c_str());
        return kRuntimeError;
    }
    return kSuccess;
}

// A module starts with "LX1b", after an optional first line that starts with "#".
bool IsModule(const std::string& bytes) {
    std::size_t start = 0;
    if (!bytes.empty() && bytes[0] == '#') {
        const std::size_t end = bytes.find('\n');
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    return bytes.compare(start, 4, "LX1b") == 0;
}

int DisassembleCommand(const Arguments& arguments) {
    const std::string& path = arguments.operands.front();
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "can't open the script file: %s\n", path.c_str());
        return kCompileError;
    }
    std::vector<std::uint8_t> module(bytes.begin(), bytes.end());
    if (!IsModule(bytes) && !CompileSource(path, bytes, true, module)) {
        return kCompileError;
    }
    std::string listing;
    if (!lumox::DisassembleModule(module.data(), module.size(), listing)) {
        std::fprintf(stderr, "lumox: %s is not a module\n", path.c_str());
        return kRuntimeError;
    }
    std::fputs(listing.c_str(), stdout);
    return kSuccess;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    if (command == "run" || command == "eval") {
        const auto arguments = ParseArguments(argc, argv, command == "run" ? "gp" : "p");
        return arguments ? Execute(*arguments, command == "eval") : Usage();
    }
    if (command == "compile") {
        const auto arguments = ParseArguments(argc, argv, "go");
        return arguments && !arguments->output.empty() ? CompileCommand(*arguments) : Usage();
    }
    if (command == "dis") {
        const auto arguments = ParseArguments(argc, argv, "");
        return arguments ? DisassembleCommand(*arguments) : Usage();
    }
    return Usage();
}
