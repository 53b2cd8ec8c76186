// The descriptor of a built-in or host class: the entry points the engine calls when a script
// calls, constructs, reads, writes or invokes a method on a value of the class. A collected
// record with a finalizer, made once per engine by the class's registration routine.
//
// `args` is an array of values whose element 0 is the argument count (TAG_INTEGER) and whose
// elements 1..count are the arguments. `instance` is the receiving handle's instance pointer,
// null for the class object, and for the primitive classes of the tag-class table a pointer to
// the receiving Value itself.
#pragma once

#include "engine/binding/member_info.h"
#include "engine/heap/heap.h"
#include "engine/value/value.h"

#include <vector>

namespace lumox {

struct Engine;
struct NativeClass;
struct ScriptObject;

enum PropertyMode : int { PROPERTY_GET = 0, PROPERTY_SET = 1 };

using NativeCall = void (*)(Engine& engine, NativeClass* cls, void* instance, Value& result, Value* args);
using NativeInvoke = int (*)(Engine& engine, NativeClass* cls, void* instance, SymbolId method, Value& result,
                             Value* args);
using NativeProperty = int (*)(Engine& engine, NativeClass* cls, void* instance, SymbolId property, int mode,
                               Value& cell);
using NativeConstruct = void (*)(Engine& engine, NativeClass* cls, Value* args, Value& result);
// Must accept a null instance and ignore it.
using NativeDestroy = void (*)(NativeClass* cls, void* instance);
// Marks (MarkValue) every script value the instance keeps.
using NativeMark = void (*)(Engine& engine, NativeClass* cls, void* instance);
using UserDataRelease = void (*)(void* userData);
// Appends the class's members to `out`, for the class inventory (reads the tables the class
// dispatches on; empty for a class that lists none).
using NativeDescribe = void (*)(const NativeClass* cls, std::vector<MemberInfo>& out);

struct NativeClass {
    Finalizer finalize;  // calls releaseUserData with userData
    NativeCall call;
    NativeInvoke invoke;
    NativeProperty property;
    NativeConstruct construct;
    NativeDestroy destroy;
    NativeMark mark;
    void* userData;
    UserDataRelease releaseUserData;
    ScriptObject* prototype;  // shared by every instance; its __proto__ slot holds null
    NativeDescribe describe;
};

// An empty descriptor with a fresh prototype object.
NativeClass* NewClass(Engine& engine);
// The finalizer of class records; the sweep runs it after every other finalizer, so that dying
// handles still find their class intact.
Finalizer NativeClassFinalizer();

} // namespace lumox
