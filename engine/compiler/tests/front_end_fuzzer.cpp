// Lexes and parses arbitrary bytes: every input ends in a tree or in one error line, with no
// crash, hang or read out of bounds.
#include "engine/compiler/compile_options.h"
#include "engine/compiler/front_end.h"
#include "engine/compiler/tree_printer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumox::compiler;
    // The first byte picks the options, so that the warning paths are fuzzed too.
    CompileOptions options;
    if (size > 0) {
        options.warnMissingSemicolons = (data[0] & 1) != 0;
        options.strictStrings = (data[0] & 2) != 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScript parsed = ParseScript(text, options);
    if (parsed.tree != nullptr) {
        // Walking the whole tree must be safe as well.
        (void)DumpProgram(*parsed.tree);
    } else if (parsed.messages.find("error: line ") == std::string::npos) {
        std::abort(); // a failed parse always says why
    }
    return 0;
}
