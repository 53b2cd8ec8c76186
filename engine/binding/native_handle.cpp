/*
 * Ties a native instance's life to a script value: wrapping puts it in a collected handle whose
 * finalizer passes it to the class's destroy, and an early destroy makes the same call at once.
 * Both paths clear the handle's instance before that call. After an early destroy the finalizer
 * still calls destroy, but with null.
 */
#include "engine/binding/native_handle.h"

#include "engine/binding/native_class.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"

namespace lumox {

namespace {
// The class record is alive while its handles are finalized: the sweep finalizes classes last.
void FinalizeHandle(void* record) {
    auto* handle = static_cast<NativeHandle*>(record);
    void* instance = handle->instance;
    handle->instance = nullptr;
    if (handle->cls != nullptr && handle->cls->destroy != nullptr) handle->cls->destroy(handle->cls, instance);
}
} // namespace

void WrapInstance(Engine& engine, Value& cell, NativeClass* cls, void* instance) {
    auto* handle = static_cast<NativeHandle*>(HeapAllocFinal(engine, sizeof(NativeHandle)));
    handle->cls = cls;
    handle->instance = instance;
    handle->finalize = &FinalizeHandle;
    // The class object, wrapped with a null instance, gets no property object and so no link to
    // the prototype.
    if (instance != nullptr) {
        ScriptObject* own = NewObject(engine);
        handle->properties = own;
        ObjectPut(engine, own, engine.idProto, Value::Object(cls->prototype));
    }
    cell = Value::Native(handle);
}

void DestroyInstance(NativeHandle* handle) {
    if (handle->instance == nullptr) return;
    void* instance = handle->instance;
    // Cleared before the callback, so a second call, even one made from within destroy, returns at
    // the null test.
    handle->instance = nullptr;
    if (handle->cls->destroy != nullptr) handle->cls->destroy(handle->cls, instance);
}

} // namespace lumox
