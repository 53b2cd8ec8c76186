/*
 * Keeps the engine's error text and throws; the text must be in the buffer before the throw, as
 * the exception carries none.
 */
#include "engine/core/runtime_error.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace lumox {

void SetErrorText(Engine& engine, std::string_view text) {
    const std::size_t n = std::min(text.size(), kErrorBufferSize - 1);
    // memmove allows text that is itself a view into errorBuffer.
    std::memmove(engine.errorBuffer, text.data(), n);
    engine.errorBuffer[n] = '\0';
}

void ClearError(Engine& engine) { engine.errorBuffer[0] = '\0'; }

void RaiseRuntimeError(Engine& engine) {
    // The prefix takes 15 of the 1023 usable characters, so a longer message keeps its first 1008.
    std::string text = "Runtime error: ";
    text += engine.errorBuffer;
    SetErrorText(engine, text);
    throw RuntimeError{};
}

void RaiseError(Engine& engine, std::string_view message) {
    SetErrorText(engine, message);
    RaiseRuntimeError(engine);
}

} // namespace lumox
