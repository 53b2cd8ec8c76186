/*
 * Registration routines are kept in an array indexed by slot and run in slot order against an
 * engine. The binding helpers let such a routine wrap a class and place it in the global cell of
 * its interned name.
 */
#include "engine/registry/class_registry.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/symbols/symbol_table.h"

namespace lumox {

ClassRegistry& DefaultClassRegistry() {
    // The list is constructed on the first call, so it is ready however early a registration
    // happens.
    static ClassRegistry registry;
    return registry;
}

void RegisterClass(RegistrationSlot slot, ClassRegistration routine) {
    // A second routine for the same slot replaces the first.
    if (slot < REG_SLOT_COUNT) DefaultClassRegistry().entries[slot] = routine;
}

void RunRegistrations(Engine& engine, const ClassRegistry& registry) {
    for (ClassRegistration routine : registry.entries) {
        if (routine != nullptr) routine(engine);
    }
}

void BindClassObject(Engine& engine, std::string_view name, NativeClass* cls) {
    const SymbolId id = Intern(engine, name);
    Value object;
    WrapInstance(engine, object, cls, nullptr);
    engine.globals.cells[id] = object;
}

NativeClass* BindGlobalFunction(Engine& engine, std::string_view name, GlobalFunction function) {
    NativeClass* cls = NewClass(engine);
    cls->call = function;
    BindClassObject(engine, name, cls);
    return cls;
}

bool IsInstanceOf(Engine& engine, const Value& value, std::string_view className) {
    if (value.tag != TAG_NATIVE) return false;
    const Value& global = engine.globals.cells[Intern(engine, className)];
    // Only the classes are compared, so the class object itself matches too, and rebinding the
    // global changes the answer.
    return global.tag == TAG_NATIVE && global.as.native->cls == value.as.native->cls;
}

} // namespace lumox
