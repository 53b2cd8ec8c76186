/*
 * Creates class records, each with a new prototype object whose engine.idProto property is set to
 * null. The finalizer stored in the record hands userData to releaseUserData, if one is set, and
 * then clears the pointer.
 */
#include "engine/binding/native_class.h"

#include "engine/core/engine.h"
#include "engine/objects/script_object.h"

namespace lumox {

namespace {
void FinalizeClass(void* record) {
    auto* cls = static_cast<NativeClass*>(record);
    if (cls->releaseUserData != nullptr) cls->releaseUserData(cls->userData);
    cls->userData = nullptr;
}
} // namespace

Finalizer NativeClassFinalizer() { return &FinalizeClass; }

NativeClass* NewClass(Engine& engine) {
    auto* cls = static_cast<NativeClass*>(HeapAllocFinal(engine, sizeof(NativeClass)));
    cls->finalize = &FinalizeClass;
    ScriptObject* prototype = NewObject(engine);
    cls->prototype = prototype;
    ObjectPut(engine, prototype, engine.idProto, Value::Null());
    return cls;
}

} // namespace lumox
