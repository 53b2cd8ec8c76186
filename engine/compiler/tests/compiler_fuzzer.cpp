// Fuzz target over the whole compiler: any text compiles to a module or fails with diagnostics;
// nothing crashes, hangs or reads out of bounds, and every failure is one diagnostic line.
#include "engine/compiler/compiler.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::uint32_t flags = size > 0 && (data[0] & 1) ? 0x4 | 0x100000 | 0x200000 : 0;
    const lumox::compiler::CompileOutput output = lumox::compiler::Compile(text, "fuzz", flags);
    if (!output.ok) {
        // Warnings may come before it, but the failure itself is exactly one error line, last.
        const auto error = output.messages.rfind("error: line ");
        if (error == std::string::npos || output.messages.find("\r\n", error) + 2 != output.messages.size() ||
            output.messages.find("error: line ") != error) {
            std::abort();
        }
    } else if (output.module.size() < 56) {
        std::abort();
    }
    return 0;
}
