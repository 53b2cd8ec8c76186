// A built-in or host object as a script value: the class, the instance the class owns, and the
// object's own property object (whose __proto__ is the class prototype). The class object itself
// has a null instance and no own property object.
#pragma once

#include "engine/heap/heap.h"
#include "engine/value/value.h"

namespace lumox {

struct Engine;
struct NativeClass;
struct ScriptObject;

struct NativeHandle {
    Finalizer finalize;  // calls the class's destroy with the instance
    NativeClass* cls;
    void* instance;
    ScriptObject* properties;
};

// Makes cell a TAG_NATIVE value over a new handle.
void WrapInstance(Engine& engine, Value& cell, NativeClass* cls, void* instance);
// Destroys the instance at once (delete of a variable, unpinning); the handle stays with a null
// instance, so destroy runs exactly once per instance.
void DestroyInstance(NativeHandle* handle);

} // namespace lumox
