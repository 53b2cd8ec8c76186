// Every class of the engine's own, in its places of the registration order: the global
// functions, Object, Function, Boolean, Number, Array, String, RegExp, Date, Math, and the
// C-interop classes Struct, StructArray, DllParam and Dll. Host families add theirs on top, in the
// host library's one class list.
#pragma once

namespace lumox {

struct ClassRegistry;

void FillBuiltinEntries(ClassRegistry& registry);

} // namespace lumox
