// Imported function objects: a call converts the arguments, calls the export, updates the
// out-parameter objects and converts the result. A call that cannot convert an argument calls
// nothing and gives undefined. A callee that removed the wrong number of argument bytes (a
// declaration with the wrong convention or argument types) stops the script with a runtime
// error; the caller's stack was restored, so the engine runs on.
#include "engine/interop/dll/call_marshal.h"
#include "engine/interop/dll/dll_classes.h"
#include "engine/interop/dll/machine_call.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/symbols/symbol_table.h"

#include <string>

namespace lumox::interop {

namespace {

void Call(Engine& engine, NativeClass*, void* instance, Value& result, Value* args) {
    result = Value::Undefined();
    const auto* call = static_cast<const CallDescriptor*>(instance);
    if (call == nullptr || args[0].as.integer < std::int64_t(call->params.size())) return;
    MachineResult raw;
    {
        CallMarshal marshal(engine, *call);
        if (!marshal.convertArguments(args)) return;
        raw = callMachine(*call, marshal.block(), marshal.returnBuffer());
        if (raw.stackBalanced) {
            marshal.updateOutParameters(args);
            result = marshal.convertResult(raw);
            return;
        }
    }
    RaiseError(engine, "call of " + call->name + " removed " + std::to_string(raw.removed) +
                           " bytes of arguments instead of " + std::to_string(raw.expected) +
                           ": wrong calling convention or argument types");
}

void Destroy(NativeClass*, void* instance) {
    auto* call = static_cast<CallDescriptor*>(instance);
    if (call == nullptr) return;
    LibraryTable::instance().release(call->library);
    delete call;
}

// One class per engine; it lives in the global slot below.
constexpr std::string_view kClassSlot = "$_LUMOX_IMPORTED_FUNCTION_CLASS_";

NativeClass* FunctionClass(Engine& engine) {
    Value& slot = engine.globals.cells[Intern(engine, kClassSlot)];
    if (slot.tag == TAG_NATIVE && slot.as.native->cls->call == &Call) return slot.as.native->cls;
    NativeClass* cls = NewClass(engine);
    cls->call = Call;
    cls->destroy = Destroy;
    WrapInstance(engine, slot, cls, nullptr);
    return cls;
}

} // namespace

void BindImportedFunction(Engine& engine, std::string_view globalName, std::unique_ptr<CallDescriptor> call) {
    NativeClass* cls = FunctionClass(engine);
    Value function;
    WrapInstance(engine, function, cls, call.release());
    engine.globals.cells[Intern(engine, globalName)] = function;
}

bool IsImportedFunction(const Value& value) {
    return value.tag == TAG_NATIVE && value.as.native->cls->call == &Call;
}

} // namespace lumox::interop
