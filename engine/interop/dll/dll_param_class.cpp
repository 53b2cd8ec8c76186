// DllParam: a structure type descriptor made by a script, usable wherever registerFunction
// takes a type.
#include "engine/interop/dll/dll_classes.h"

#include "engine/interop/struct/struct_layout.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"

namespace lumox::interop {

namespace {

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

void Destroy(NativeClass*, void* instance) { delete static_cast<TypeDescriptor*>(instance); }

constexpr ClassDefinition kDllParam{
    .name = "DllParam",
    .text = "[object DllParam]",
    .members = {},
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
};

} // namespace

const TypeDescriptor* DllParamDescriptor(const Value& value) {
    return InstanceOf<const TypeDescriptor>(value, kDllParam);
}

void RegisterDllParamClass(Engine& engine) { BindClass(engine, kDllParam); }

} // namespace lumox::interop
