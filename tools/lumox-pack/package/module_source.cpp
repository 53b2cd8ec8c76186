#include "tools/lumox-pack/package/module_source.h"

#include "engine/module/module.h"
#include "shell/package/letter_case.h"
#include "tools/lumox-pack/package/file_bytes.h"

#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"

namespace lumox::pack {
namespace {

bool endsWith(const std::string& path, const char* extension) {
    const std::string_view e(extension);
    // The length test comes first because the subtraction would wrap around for a path shorter
    // than the extension. "Intro.LXS" counts as .lxs.
    return path.size() >= e.size() && package::equalsIgnoringCase(std::string_view(path).substr(path.size() - e.size()), e);
}

std::optional<crypto::Bytes> compileSource(const std::string& path, std::string& error) {
    const std::optional<crypto::Bytes> text = readFileBytes(path, error);
    if (!text) return std::nullopt;
    const ContextOptions options;
    compiler::CompileOutput out = compiler::Compile(
        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), path, CompileFlags(options));
    if (!out.ok) {
        error = path + " does not compile:\n" + out.messages;
        return std::nullopt;
    }
    return crypto::Bytes(out.module.begin(), out.module.end());
}

} // namespace

std::optional<crypto::Bytes> loadModule(const std::string& path, std::string& error) {
    std::optional<crypto::Bytes> bytes;
    if (endsWith(path, ".lxs")) {
        bytes = compileSource(path, error);
    } else {
        bytes = readFileBytes(path, error);
    }
    if (!bytes) return std::nullopt;
    Module* parsed = ParseModule(bytes->data(), bytes->size());
    if (!parsed) {
        error = path + " is not a compiled module (no valid \"LX1b\" module)";
        return std::nullopt;
    }
    FreeModule(parsed);
    return bytes;
}

} // namespace lumox::pack
