// The system's text for an error code, and that text left in the engine's error buffer: the
// one way host classes report why a system call failed.
#pragma once

#include <windows.h>

#include <string>

namespace lumox {

struct Engine;

// The text exactly as FormatMessageA gives it from the system table in the neutral language
// (its line end kept), at most 1024 characters; empty when the system has none for the code.
std::string SystemMessage(DWORD code);

// Puts SystemMessage(code) into the engine's error buffer (SetErrorText).
void SetSystemErrorText(Engine& engine, DWORD code);

} // namespace lumox
