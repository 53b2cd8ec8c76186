// Redirecting a module's import: the entry of the import address table that a module uses for a
// function it imports, by name or by ordinal, from a named DLL is replaced, so that the module's
// calls go to a handler of ours. DLL names are compared ignoring case (the loader does too);
// function names exactly. The page protection of the entry is restored afterwards.
#pragma once

#include <windows.h>

namespace lumox::framework {

// Points `module`'s import of `functionName` from `dllName` at `replacement` and returns the
// address it held before; null (and nothing changed) when the module has no such by-name import
// or the entry cannot be written.
// With `onlyFrom`, an entry is changed only while it holds that address (the function as the DLL
// exports it), so an entry some other code redirected already is left alone.
void* redirectImport(HMODULE module, const char* dllName, const char* functionName, void* replacement,
                     const void* onlyFrom = nullptr);

// The same for the module's import of the function exported as `ordinal`.
void* redirectImportByOrdinal(HMODULE module, const char* dllName, WORD ordinal, void* replacement,
                              const void* onlyFrom = nullptr);

} // namespace lumox::framework
