// Redirecting a module's import: the entry of the import address table that a module uses for a
// function it imports by name from a named DLL is replaced, so that the module's calls go to a
// handler of ours. DLL names are compared ignoring case (the loader does too); function names
// exactly.
#pragma once

#include <windows.h>

namespace lumox::framework {

// Points `module`'s import of `functionName` from `dllName` at `replacement` and returns the
// address it held before; null (and nothing changed) when the module has no such by-name import
// or the entry cannot be written.
void* redirectImport(HMODULE module, const char* dllName, const char* functionName, void* replacement);

} // namespace lumox::framework
