/*
 * Calls functions, methods and constructors for the host and for natives, by value or by name.
 * Each public operation hands a body to EngineOperation, which resets the error buffer and last
 * result and runs it protected; a body reports failure by throwing RuntimeError. The helpers
 * return false for a value that is not callable or a method that is not found, and the public
 * operation turns that into a message. Natives get their cells on the value stack, while script
 * functions go through RunFunction.
 */
#include "engine/context/engine_calls.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/core/warning.h"
#include "engine/objects/script_object.h"
#include "engine/properties/property_access.h"
#include "engine/symbols/symbol_table.h"
#include "engine/vm/error_frames.h"
#include "engine/vm/interpreter.h"

#include <string>

namespace lumox {

namespace {

constexpr std::string_view kUndefinedFunction = "Warning: call a undefined function";

// Copies the cells onto the value stack, where the collector sees them and natives may write.
Value* PushCells(Engine& engine, std::uint32_t count, const Value* cells) {
    // An empty call still needs its count cell. Cell 0 is rebuilt as n - 1 whatever the caller put
    // there: 3 cells give a count of 2, and 0 cells give one cell holding 0.
    const std::uint32_t n = count == 0 ? 1 : count;
    // Keeps 11 cells spare beyond those pushed; the 64-bit sum cannot wrap for a huge count.
    if (std::int64_t{engine.stackTop - engine.stackCells} < std::int64_t{n} + 11) RaiseError(engine, "stack overflow");
    // The stack grows downwards and stackTop names the next free cell, so pushing the last cell
    // first leaves args[0] at the lowest address with the arguments after it.
    for (std::uint32_t i = n; i-- > 0;) *engine.stackTop-- = (i == 0) ? Value::Integer(n - 1) : cells[i];
    return engine.stackTop + 1;
}

template <class Body>
int EngineOperation(Engine& engine, Body&& body) {
    ClearError(engine);
    engine.lastResult = Value::Undefined();
    return RunProtected(engine, body) ? 1 : 0;
}

// Calls a function value inside an engine operation; false when it is not callable.
bool CallInside(Engine& engine, const Value& thisValue, const Value& function, std::uint32_t count, const Value* cells) {
    if (function.tag == TAG_FUNCTION) {
        RunFunction(engine, function, thisValue, cells, count);
        return true;
    }
    if (function.tag == TAG_NATIVE && function.as.native->cls->call != nullptr) {
        NativeClass* cls = function.as.native->cls;
        Value* args = PushCells(engine, count, cells);
        Value result;
        cls->call(engine, cls, function.as.native->instance, result, args);
        // Assigned after the call, so a run nested inside the native cannot leave its own result
        // here.
        engine.lastResult = result;
        return true;
    }
    return false;
}

bool InvokeInside(Engine& engine, NativeClass* cls, void* instance, SymbolId method, std::uint32_t count,
                  const Value* cells) {
    if (cls == nullptr || cls->invoke == nullptr) return false;
    Value* args = PushCells(engine, count, cells);
    Value result;
    // False means the class does not know the method. A caller that then tries script properties
    // passes on the original cells, not args, which the native may have changed.
    if (!cls->invoke(engine, cls, instance, method, result, args)) return false;
    engine.lastResult = result;
    return true;
}

bool CallFunctionIn(Engine& engine, ScriptObject* holder, const Value& target, SymbolId method, std::uint32_t count,
                    const Value* cells) {
    // Looks the method up on holder but runs it with target as this, so a prototype's function
    // sees the value it was called on. A property that is not a script function counts as missing.
    Value function;
    if (holder == nullptr || !ObjectGet(engine, holder, method, function) || function.tag != TAG_FUNCTION) return false;
    RunFunction(engine, function, target, cells, count);
    return true;
}

bool MethodInside(Engine& engine, const Value& target, SymbolId method, std::uint32_t count, const Value* cells) {
    Value self = target;
    switch (target.tag) {
    case TAG_NATIVE: {
        NativeHandle* handle = target.as.native;
        if (InvokeInside(engine, handle->cls, handle->instance, method, count, cells)) return true;
        // The handle's own property object is searched in place of the prototype, which serves
        // only handles without one.
        ScriptObject* own = handle->properties != nullptr ? handle->properties : handle->cls->prototype;
        return CallFunctionIn(engine, own, target, method, count, cells);
    }
    case TAG_OBJECT: {
        Value function;
        // For objects a property comes before the class, the reverse of the other tags; a property
        // that is not a function fails the call instead of falling through to invoke.
        if (ObjectGet(engine, target.as.object, method, function)) {
            return CallFunctionIn(engine, target.as.object, target, method, count, cells);
        }
        return InvokeInside(engine, engine.tagClasses[TAG_OBJECT], &self, method, count, cells);
    }
    default: {
        NativeClass* cls = target.tag < kTagCount ? engine.tagClasses[target.tag] : nullptr;
        if (cls == nullptr) return false;
        if (InvokeInside(engine, cls, &self, method, count, cells)) return true;
        ScriptObject* own = PropertyObjectOf(engine, target, false);
        return CallFunctionIn(engine, own != nullptr ? own : cls->prototype, target, method, count, cells);
    }
    }
}

} // namespace

int CallValue(Engine& engine, const Value* thisValue, const Value& function, std::uint32_t count, const Value* cells) {
    const Value self = thisValue != nullptr ? *thisValue : Value::Null();
    return EngineOperation(engine, [&] {
        if (!CallInside(engine, self, function, count, cells)) {
            // The text is stored before the throw because the exception is thrown without one.
            SetErrorText(engine, kUndefinedFunction);
            throw RuntimeError{};
        }
    });
}

int CallByName(Engine& engine, std::string_view name, std::uint32_t count, const Value* cells) {
    return EngineOperation(engine, [&] {
        const Value function = engine.globals.cells[Intern(engine, name)];
        if (!CallInside(engine, Value::Null(), function, count, cells)) {
            SetErrorText(engine, kUndefinedFunction);
            throw RuntimeError{};
        }
    });
}

int CallMethod(Engine& engine, const Value& target, std::string_view method, std::uint32_t count, const Value* cells) {
    return EngineOperation(engine, [&] {
        const SymbolId id = Intern(engine, method);
        if (!MethodInside(engine, target, id, count, cells)) {
            std::string text = "Warning: unknown method \"%s\"";
            text.replace(text.find("%s"), 2, SymbolName(engine, id));
            SetErrorText(engine, text);
            throw RuntimeError{};
        }
    });
}

int ConstructByName(Engine& engine, std::string_view className, std::uint32_t count, const Value* cells) {
    return EngineOperation(engine, [&] {
        const Value global = engine.globals.cells[Intern(engine, className)];
        // A null instance marks the class object itself; a handle that carries an instance cannot
        // be used as a class.
        if (global.tag != TAG_NATIVE || global.as.native->instance != nullptr ||
            global.as.native->cls->construct == nullptr) {
            throw RuntimeError{};  // no message
        }
        NativeClass* cls = global.as.native->cls;
        Value* args = PushCells(engine, count, cells);
        Value result;
        cls->construct(engine, cls, args, result);
        engine.lastResult = result;
    });
}

} // namespace lumox
