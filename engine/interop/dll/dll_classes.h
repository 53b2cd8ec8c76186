// The script classes of DLL calls: DllParam (a type descriptor), Dll (importing functions and
// the raw-memory readers) and the class of imported function objects.
#pragma once

#include "engine/interop/dll/call_descriptor.h"
#include "engine/value/value.h"

#include <memory>
#include <string_view>

namespace lumox {

struct Engine;

// Binds `DllParam`, then `Dll`.
void RegisterDllClasses(Engine& engine);

namespace interop {

void RegisterDllParamClass(Engine& engine);
// The descriptor of a DllParam object; null for other values.
const TypeDescriptor* DllParamDescriptor(const Value& value);

// Stores a new imported function object for the descriptor into the global `globalName`.
void BindImportedFunction(Engine& engine, std::string_view globalName, std::unique_ptr<CallDescriptor> call);
bool IsImportedFunction(const Value& value);

} // namespace interop
} // namespace lumox
