/*
 * Carries out the call instructions on a stack where sp[1] is the callee or receiver, sp[2] the
 * argument count and the arguments follow. A native is run to its end and its answer pushed on top
 * of those cells; a script function only gets its frame here, and its code runs later. Method and
 * name calls share one dispatcher, which reports whether anything took the call so that the caller
 * can try the next candidate or warn. The cell at sp[1] is turned into `this` before a script
 * frame is entered.
 */
#include "engine/vm/calls.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/warning.h"
#include "engine/functions/function_records.h"
#include "engine/objects/script_object.h"
#include "engine/properties/property_access.h"
#include "engine/value/with_list.h"
#include "engine/vm/collection_point.h"
#include "engine/vm/frame.h"
#include "engine/vm/machine.h"

namespace lumox {

namespace {

// Answered means the result is already pushed, Entered that a script frame will produce it later.
// None means nothing was pushed and sp[1] is unchanged, so another candidate can be tried.
enum class Dispatch { Answered, Entered, None };

// The result is pushed before the collection point, so a collection that runs there finds it on
// the stack.
void PushAnswer(Machine& m, const Value& result) {
    Push(m, result);
    CollectionPoint(m.engine, m.sp);
}

// The callee cell becomes slot 0 of the new frame. The n + 2 slots are `this`, the count and the
// arguments: 5 for a call with three arguments.
Dispatch EnterWithThis(Machine& m, const Value& thisValue, const Value& function, std::uint32_t n) {
    m.sp[1] = thisValue;
    EnterScript(m, function.as.function->code, n + 2);
    return Dispatch::Entered;
}

Dispatch Invoke(Machine& m, NativeClass* cls, void* instance, SymbolId method) {
    if (cls == nullptr || cls->invoke == nullptr) return Dispatch::None;
    Sync(m);
    Value result;
    // False means that the class doesn't handle this method, and the search goes on.
    if (!cls->invoke(m.engine, cls, instance, method, result, m.sp + 2)) return Dispatch::None;
    PushAnswer(m, result);
    return Dispatch::Answered;
}

// Looks the method up as a property and enters it only if it is a script function; a missing
// holder or any other value counts as not found.
Dispatch CallFound(Machine& m, ScriptObject* holder, const Value& receiver, SymbolId method, std::uint32_t n) {
    Value function;
    if (holder != nullptr && ObjectGet(m.engine, holder, method, function) && function.tag == TAG_FUNCTION) {
        return EnterWithThis(m, receiver, function, n);
    }
    return Dispatch::None;
}

// A method of any receiver, the way CALLMETHOD and CALLNAME look for it.
Dispatch DispatchMethod(Machine& m, const Value& receiver, SymbolId method, std::uint32_t n, bool objectFallback) {
    Engine& e = m.engine;
    switch (receiver.tag) {
    case TAG_NATIVE: {
        NativeHandle* handle = receiver.as.native;
        if (Invoke(m, handle->cls, handle->instance, method) == Dispatch::Answered) return Dispatch::Answered;
        // A handle with its own property object is searched there instead of in the class
        // prototype; the two aren't tried in turn here.
        ScriptObject* own = handle->properties != nullptr ? handle->properties : handle->cls->prototype;
        return CallFound(m, own, receiver, method, n);
    }
    case TAG_OBJECT: {
        Value function;
        if (ObjectGet(e, receiver.as.object, method, function)) {
            // A property that exists but isn't a function ends the search, so it hides a class
            // method of the same name.
            if (function.tag != TAG_FUNCTION) return Dispatch::None;
            return EnterWithThis(m, receiver, function, n);
        }
        // Name calls pass false here, so a plain object in a with list takes a call only through a
        // property it answers, not through the methods of the object class.
        if (!objectFallback) return Dispatch::None;
        Value self = receiver;
        return Invoke(m, e.tagClasses[TAG_OBJECT], &self, method);
    }
    default: {
        NativeClass* cls = receiver.tag < kTagCount ? e.tagClasses[receiver.tag] : nullptr;
        if (cls == nullptr) return Dispatch::None;
        // Values without a handle have no instance pointer, so the class gets the address of this
        // copy.
        Value self = receiver;
        if (Invoke(m, cls, &self, method) == Dispatch::Answered) return Dispatch::Answered;
        ScriptObject* own = PropertyObjectOf(e, receiver, false);
        return CallFound(m, own != nullptr ? own : cls->prototype, receiver, method, n);
    }
    }
}

} // namespace

void CallInstruction(Machine& m) {
    const std::uint32_t n = CallCount(m);
    const Value f = m.sp[1];
    if (f.tag == TAG_FUNCTION) {
        m.sp[1] = Value::Null();
        EnterScript(m, f.as.function->code, n + 2);
        return;
    }
    if (f.tag == TAG_NATIVE && f.as.native->cls->call != nullptr) {
        NativeClass* cls = f.as.native->cls;
        Sync(m);
        Value result;
        // The callee cell keeps the handle alive while the call runs; it becomes `this` after.
        cls->call(m.engine, cls, f.as.native->instance, result, m.sp + 2);
        m.sp[1] = Value::Null();
        PushAnswer(m, result);
        return;
    }
    m.sp[1] = Value::Null();
    Push(m, Value::Undefined());
    Warn(m.engine, "Warning: call a undefined function");
}

// Offers the call to the with-objects from index 0 upward, and the first that takes it wins. If
// none does, the callee already in sp[1] is called as in a plain call.
void CallNameInstruction(Machine& m, SymbolId name) {
    const std::uint32_t n = CallCount(m);
    if (WithList* list = frame::With(m.fp)) {
        for (std::uint32_t i = 0; i < list->count; ++i) {
            const Value target = list->values()[i];
            if (DispatchMethod(m, target, name, n, false) != Dispatch::None) return;
            CollectionPoint(m.engine, m.sp);
        }
    }
    CallInstruction(m);
}

void CallMethodInstruction(Machine& m, SymbolId method) {
    const std::uint32_t n = CallCount(m);
    const Value receiver = m.sp[1];
    if (DispatchMethod(m, receiver, method, n, true) != Dispatch::None) return;
    Push(m, Value::Undefined());
    WarnWithName(m.engine, "Warning: unknown method \"%s\"", SymbolName(m.engine, method));
}

// Leaves the new object in the `this` cell beneath the answer. A native constructor's answer is
// therefore a plain undefined, while a script constructor runs with the object as `this`.
void NewInstruction(Machine& m) {
    Engine& e = m.engine;
    const std::uint32_t n = CallCount(m, true);
    const Value c = m.sp[1];
    if (c.tag == TAG_NATIVE && c.as.native->cls->construct != nullptr) {
        NativeClass* cls = c.as.native->cls;
        Sync(m);
        Value result;
        cls->construct(e, cls, m.sp + 2, result);
        m.sp[1] = result;
        PushAnswer(m, Value::Undefined());
        return;
    }
    if (c.tag == TAG_FUNCTION) {
        Closure* closure = c.as.function;
        // The prototype is made on the first construction and kept on the closure, so later
        // objects from the same closure share it.
        if (closure->properties == nullptr) {
            ScriptObject* prototype = NewObject(e);
            closure->properties = prototype;
            if (const NativeClass* objectClass = e.tagClasses[TAG_OBJECT]) {
                ObjectPut(e, prototype, e.idProto, Value::Object(objectClass->prototype));
            }
        }
        ScriptObject* object = NewObject(e);
        m.sp[1] = Value::Object(object);
        ObjectPut(e, object, e.idProto, Value::Object(closure->properties));
        EnterScript(m, closure->code, n + 2);
        return;
    }
    Push(m, Value::Null());
    Warn(e, "Warning: invalid constructor");
}

} // namespace lumox
