// Process-wide state of the control DLL: its module handle, the count of live objects and
// server locks (for DllCanUnloadNow), and the environment switches, read when they are used so
// that a test may change them between cases.
#pragma once

#include <windows.h>

#include <string>

namespace lumox::standin {

HINSTANCE ModuleHandle();
void SetModuleHandle(HINSTANCE module);
std::wstring ModulePath();

void ObjectCreated();
void ObjectDestroyed();
void LockModule(bool lock);
bool ModuleInUse();

// The value of an environment variable, empty when it is not set.
std::wstring EnvironmentText(const wchar_t* name);

// LUMOX_STANDIN_FAIL names the step ("classobject", "create", "activate") that must fail.
bool StepMustFail(const wchar_t* step);

// LUMOX_STANDIN_VERSION: the major version FlashVersion reports (10 unless it names another).
long MajorVersion();

} // namespace lumox::standin
