// The one error path of the engine. RaiseRuntimeError prefixes the error buffer with
// "Runtime error: " and throws RuntimeError, which the error frames catch (entry operations and
// script try blocks); the message stays in the buffer for the host.
#pragma once

#include <string_view>

namespace lumox {

struct Engine;

// What RaiseRuntimeError throws. It carries nothing: the text is in the engine's error buffer.
struct RuntimeError {};

// Raises with the text already in the error buffer.
[[noreturn]] void RaiseRuntimeError(Engine& engine);
// Puts the message in the error buffer, then raises.
[[noreturn]] void RaiseError(Engine& engine, std::string_view message);

// Replaces the error buffer's text (cut to fit the 1024-byte buffer).
void SetErrorText(Engine& engine, std::string_view text);
void ClearError(Engine& engine);

} // namespace lumox
