// The script class ActiveXObject: one IDispatch per instance, made by name (a ProgID, a CLSID
// text, a class recorded with addObjectInfo, a moniker) or from an interface pointer. Its fixed
// members are register, unregister, addObjectInfo, GetTypeInfoCount, setProperty, toString,
// EnablePropertyNotify, OnPropertyChanged, OnPropertyWillChange and the class-wide onError; every
// other name is forwarded to the object as a late-bound call, read or store, except that storing
// a function under the name of one of the object's events makes it that event's handler.
// Registering the class starts COM for the engine's thread, and the class record ends it again,
// after every instance is gone.
#pragma once

#include "engine/value/value.h"

#include <oaidl.h>

namespace lumox {

struct Engine;
struct NativeClass;

// The routine of the REG_ACTIVEX_OBJECT entry.
void RegisterActiveXObjectClass(Engine& engine);

// A new ActiveXObject holding its own reference to `object`: undefined for a null pointer, null
// when the engine's ActiveXObject global no longer holds the class.
Value WrapDispatch(Engine& engine, IDispatch* object);

// The engine's ActiveXObject class; null when the global no longer holds it.
NativeClass* ActiveXObjectClass(Engine& engine);

// The object an ActiveXObject wraps (no reference is added); null for any other value and for a
// destroyed instance.
IDispatch* DispatchOf(const Value& value);

} // namespace lumox
