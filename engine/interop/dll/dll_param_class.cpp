// DllParam: a structure type descriptor made by a script, usable wherever registerFunction
// takes a type.
#include "engine/interop/dll/dll_classes.h"

#include "engine/interop/struct/struct_layout.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"

namespace lumox::interop {

namespace {

constexpr std::string_view kClassText = "[object DllParam]";

int Invoke(Engine& engine, NativeClass*, void*, SymbolId method, Value& result, Value*) {
    if (method != engine.idToString) return 0;
    result = StringFromAnsi(engine, kClassText);
    return 1;
}

// DllParam(size, isPointer[, structTypeName]).
void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    // Null is stored first, so every early return below leaves null as the answer to bad
    // arguments.
    result = Value::Null();
    if (args[0].as.integer < 2 || args[1].tag != TAG_INTEGER || args[2].tag != TAG_INTEGER) return;
    // A size no structure can have is refused here rather than truncated.
    if (args[1].as.integer < 0 || args[1].as.integer > std::int64_t(kMaxStructSize)) return;
    // The wrapped object takes ownership, and Destroy deletes the descriptor. A size of 0 is
    // accepted here but refused later by registerFunction.
    auto* type = new TypeDescriptor;
    type->pointer = std::uint32_t(args[2].as.integer);
    type->kind = PARAM_STRUCT;
    type->size = std::uint32_t(args[1].as.integer);
    // The name is optional, and a third argument that is not text is ignored. The size is not
    // compared with the named structure here.
    if (args[0].as.integer >= 3 && args[3].tag == TAG_STRING) type->structName = StringToWide(args[3]);
    WrapInstance(engine, result, cls, type);
}

// Calling without `new` also makes a fresh descriptor.
void CallClass(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) {
    Construct(engine, cls, args, result);
}

void Destroy(NativeClass*, void* instance) { delete static_cast<TypeDescriptor*>(instance); }

} // namespace

const TypeDescriptor* DllParamDescriptor(const Value& value) {
    // The address of this file's Invoke identifies a DllParam, so the cast below is reached only
    // for instances made by Construct. The pointer returned belongs to the object and is valid
    // only while that object lives.
    if (value.tag != TAG_NATIVE || value.as.native->cls->invoke != &Invoke) return nullptr;
    return static_cast<const TypeDescriptor*>(value.as.native->instance);
}

void RegisterDllParamClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->invoke = Invoke;
    cls->construct = Construct;
    cls->call = CallClass;
    cls->destroy = Destroy;
    BindClassObject(engine, "DllParam", cls);
}

} // namespace lumox::interop
