// lumox: compile, run and disassemble Lumox scripts.
//   lumox run [-g] [-p] FILE        run FILE as RunScriptFile does
//   lumox eval [-p] TEXT            run script text
//   lumox compile [-g] FILE -o OUT  write the module bytes
//   lumox dis FILE                  list a module, or a source file compiled first
//   lumox classes [--json]          list every global class, object, function and constant of
//                                   the tool's engines, with their members
//   lumox --help                    the usage, on standard output
// -g compiles with line information, -p prints ToString of the last result after a successful
// run. Warnings and trace output go to standard output, one text per line; errors to standard
// error. Exit status: 0 success, 1 runtime error, uncaught throw or a file that is not a valid
// module, 2 compilation failed or the input cannot be opened, 64 bad usage. Every failure
// carries at least one line on standard error.
#include "engine/binding/class_inventory.h"
#include "engine/compiler/compile_options.h"
#include "engine/compiler/compiler.h"
#include "engine/context/compiler_hook.h"
#include "engine/context/environment_context.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/core/trace_sink.h"
#include "engine/module/disassembler.h"
#include "engine/module/module.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/vm/debug_info.h"
#include "hostlib/host_classes.h"

#ifdef _WIN32
#include "hostlib/net/winsock_session.h"
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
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

void PrintUsage(std::FILE* out) {
    std::fputs("usage: lumox run [-g] [-p] FILE\n"
               "       lumox eval [-p] TEXT\n"
               "       lumox compile [-g] FILE -o OUT\n"
               "       lumox dis FILE\n"
               "       lumox classes [--json]\n"
               "       lumox --help\n",
               out);
}

int Usage() {
    PrintUsage(stderr);
    return kUsage;
}

bool IsHelp(std::string_view word) { return word == "--help" || word == "-h"; }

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

// The classes every engine of the tool registers: the built-ins and the host families of this
// build.
void RegisterClasses() { lumox::FillHostClassEntries(lumox::DefaultClassRegistry()); }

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
            if (engine.errorBuffer[0] == '\0') {
                std::fprintf(stderr, "lumox: %s did not run to its end\n", isText ? "the text" : operand.c_str());
            }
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

// The whole of a regular file; otherwise false with `problem` set to why not (empty for a file
// that does not exist). A folder, FIFO or device is refused before it is opened, so nothing waits.
bool ReadFile(const std::string& path, std::string& bytes, std::string& problem) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) {
        problem = "it is a folder";
        return false;
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        problem = "it is not a regular file";
        return false;
    }
    problem = std::filesystem::exists(status) ? "it cannot be read" : "";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return false;  // the stream reports a failed read by throwing, whatever its mask
    }
    return !in.bad();
}

// The message for an input that cannot be opened, exit status as for a missing file.
int CannotOpen(const std::string& path, const std::string& problem) {
    std::fprintf(stderr, "can't open the script file: %s%s\n", path.c_str(),
                 problem.empty() ? "" : (" (" + problem + ")").c_str());
    return kCompileError;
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
    std::string text, problem;
    if (!ReadFile(path, text, problem)) {
        return CannotOpen(path, problem);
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

bool HasExtension(const std::string& path, std::string_view extension) {
    if (path.size() < extension.size()) {
        return false;
    }
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const char c = path[path.size() - extension.size() + i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != extension[i]) {
            return false;
        }
    }
    return true;
}

// Checks the file run will read before the engine sees it: it opens, and what runs as a module
// (".lxc", or a file that starts like one) parses as one, so that no failure goes unexplained.
int CheckRunInput(const std::string& path) {
    std::string bytes, problem;
    if (!ReadFile(path, bytes, problem)) {
        return CannotOpen(path, problem);
    }
    const bool module = HasExtension(path, ".lxc") || (!HasExtension(path, ".lxs") && IsModule(bytes));
    if (module) {
        lumox::Module* parsed = lumox::ParseModule(bytes.data(), bytes.size());
        if (parsed == nullptr) {
            std::fprintf(stderr, "lumox: %s is not a module\n", path.c_str());
            return kRuntimeError;
        }
        lumox::FreeModule(parsed);
    }
    return kSuccess;
}

int DisassembleCommand(const Arguments& arguments) {
    const std::string& path = arguments.operands.front();
    std::string bytes, problem;
    if (!ReadFile(path, bytes, problem)) {
        return CannotOpen(path, problem);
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

// The inventory of a fresh engine of the tool, from its live registration.
int ClassesCommand(bool json) {
    RegisterClasses();
    lumox::ScriptContext* context = lumox::CreateContext(nullptr);
    if (context == nullptr) {
        std::fputs("lumox: can't create the script engine\n", stderr);
        return kRuntimeError;
    }
    const std::vector<lumox::InventoryEntry> inventory = lumox::ClassInventory(*context->engine);
    const std::string text = json ? lumox::InventoryJson(inventory) : lumox::InventoryText(inventory);
    std::fputs(text.c_str(), stdout);
    lumox::DestroyContext(context);
    return std::fflush(stdout) == 0 ? kSuccess : kRuntimeError;
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Socket scripts need Winsock, started by the program that embeds the engine (as the player).
    const lumox::WinsockSession winsock;
#endif
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    // Help anywhere but in eval's text, which may be anything.
    for (int i = 1; i < argc && (i == 1 || command != "eval"); ++i) {
        if (IsHelp(argv[i])) {
            PrintUsage(stdout);
            return kSuccess;
        }
    }
    if (command == "run" || command == "eval") {
        const auto arguments = ParseArguments(argc, argv, command == "run" ? "gp" : "p");
        if (!arguments) {
            return Usage();
        }
        const int checked = command == "run" ? CheckRunInput(arguments->operands.front()) : kSuccess;
        return checked != kSuccess ? checked : Execute(*arguments, command == "eval");
    }
    if (command == "compile") {
        const auto arguments = ParseArguments(argc, argv, "go");
        return arguments && !arguments->output.empty() ? CompileCommand(*arguments) : Usage();
    }
    if (command == "classes") {
        const bool json = argc == 3 && std::strcmp(argv[2], "--json") == 0;
        return argc == 2 || json ? ClassesCommand(json) : Usage();
    }
    if (command == "dis") {
        const auto arguments = ParseArguments(argc, argv, "");
        return arguments ? DisassembleCommand(*arguments) : Usage();
    }
    return Usage();
}
