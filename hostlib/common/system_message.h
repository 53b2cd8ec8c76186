// The system's message text for a Win32 error code, as scripts' error buffer receives it after a
// failed system call.
#pragma once

#include <windows.h>

#include <string>

namespace lumox {

struct Engine;

// The text exactly as FormatMessageA gives it (system table, neutral language, at most 1024
// characters, with its line end); empty when the system has no text for the code.
std::string SystemMessage(DWORD code);

// Puts SystemMessage(code) into the engine's error buffer. A code without a text leaves
// "System error N." instead, so an older message never stays behind.
void SetSystemErrorText(Engine& engine, DWORD code);

} // namespace lumox
