// Declarative native classes: a class is a static ClassDefinition (its global name, its toString
// text, a table of members and what its class object does), and BindClass makes the NativeClass
// of an engine from it. The binding supplies the plumbing every class shares:
// - `toString` answers the class's text on the class object and on every instance (unless the
//   class gives an instance text of its own);
// - a method runs with its result preset to the class's default result (undefined or null);
//   unknown names, and members asked of a receiver that does not answer them, return "not
//   handled", so the virtual machine falls back to the object's own script properties;
// - a read-only or constant property ignores stores; a read/write property applies them; a
//   class with no properties at all (none in its tables, no dynamic property) has no property
//   slot, so a store into one of its objects warns and keeps nothing;
// - a class whose instances can close (`isLive`) answers only toString once closed;
// - member names are interned once per engine and looked up by symbol, never by text.
//
// A member gets a MethodCall (or a PropertyCall) with the engine, the class, the instance (null
// on the class object), the result or property cell, and the arguments with their readers
// (engine/binding/arguments.h).
#pragma once

#include "engine/binding/arguments.h"
#include "engine/binding/member_info.h"
#include "engine/binding/native_class.h"
#include "engine/value/value.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lumox {

struct Engine;

struct MethodCall {
    Engine& engine;
    NativeClass* cls;
    void* instance;  // null on the class object
    Value& result;   // preset to the class's default result
    Value* args;     // args[0] is the count

    template <typename T>
    T& self() const { return *static_cast<T*>(instance); }
    std::int64_t count() const { return ArgumentCount(args); }
    const Value* arg(std::int64_t i) const { return ArgumentAt(args, i); }
    std::optional<std::string> ansi(std::int64_t i) const { return AnsiArgument(args, i); }
    std::optional<std::u16string> wide(std::int64_t i) const { return WideArgument(args, i); }
    std::optional<std::int64_t> integer(std::int64_t i) const { return IntegerArgument(args, i); }
    std::optional<std::int64_t> truncated(std::int64_t i) const { return TruncatedArgument(args, i); }
    std::optional<double> number(std::int64_t i) const { return NumberArgument(args, i); }
    std::optional<bool> boolean(std::int64_t i) const { return BooleanArgument(args, i); }
};

struct PropertyCall {
    Engine& engine;
    NativeClass* cls;
    void* instance;  // null on the class object
    Value& cell;     // a getter fills it; a setter reads it

    template <typename T>
    T& self() const { return *static_cast<T*>(instance); }
};

using MethodFunction = void (*)(MethodCall& call);
using PropertyFunction = void (*)(PropertyCall& call);

struct Member {
    MemberInfo info;
    MethodFunction method = nullptr;  // Method
    PropertyFunction get = nullptr;   // properties
    PropertyFunction set = nullptr;   // ReadWrite
    std::int64_t constant = 0;        // Constant (an integer)
};

// Table entries, written as `Method("read", Read)`, `Getter("eof", Eof)`, ...
constexpr Member Method(std::string_view name, MethodFunction run, Receiver receiver = Receiver::Instance) {
    return Member{{name, MemberKind::Method, receiver}, run, nullptr, nullptr, 0};
}
constexpr Member Getter(std::string_view name, PropertyFunction get, Receiver receiver = Receiver::Instance) {
    return Member{{name, MemberKind::ReadOnly, receiver}, nullptr, get, nullptr, 0};
}
constexpr Member Property(std::string_view name, PropertyFunction get, PropertyFunction set,
                          Receiver receiver = Receiver::Instance) {
    return Member{{name, MemberKind::ReadWrite, receiver}, nullptr, get, set, 0};
}
constexpr Member Constant(std::string_view name, std::int64_t value, Receiver receiver = Receiver::Both) {
    return Member{{name, MemberKind::Constant, receiver}, nullptr, nullptr, nullptr, value};
}

// What X(...) and new X(...) give.
enum class ClassObjectUse : unsigned char {
    Constructor,     // both run `construct`
    NewOnly,         // new X(...) runs `construct`; X(...) is not callable
    Singleton,       // both give the class object itself: a class of class-object members
    None,            // neither: the class object only answers its members
};

// A plain global constant bound with the class ($STREAM_IN, ...).
struct GlobalConstant {
    std::string_view name;
    std::int64_t value;
};

// A class whose objects hold bytes (the string stream). The engine's own classes (structures, DLL
// calls) take such objects as byte buffers and make new ones through the class bound last.
struct ByteObjects {
    // The bytes of an instance; null when it holds none (closed).
    const std::vector<std::uint8_t>* (*content)(void* instance);
    // A new instance holding bytes.
    void* (*make)(std::vector<std::uint8_t> bytes);
};

enum class DefaultResult : unsigned char { Undefined, Null };

// A property the member table does not list (a structure's member names): answers 1 when handled.
using DynamicProperty = int (*)(Engine& engine, NativeClass* cls, void* instance, SymbolId id, int mode,
                                Value& cell);
// A method the member table does not list (the names of a late-bound object): answers 1 when
// handled, 0 to let the virtual machine fall back to the object's own script properties. The
// result is preset to the class's default result.
using DynamicMethod = int (*)(MethodCall& call, SymbolId method);

struct ClassDefinition {
    std::string_view name;                        // the global holding the class object
    std::string_view text;                        // toString of the class object and the instances
    std::span<const Member> members;
    std::span<const Member> sharedMembers = {};   // looked up after `members` (a family's common ones)
    ClassObjectUse use = ClassObjectUse::None;
    NativeConstruct construct = nullptr;          // Constructor and NewOnly
    NativeDestroy destroy = nullptr;              // must accept null
    NativeMark mark = nullptr;
    DefaultResult defaultResult = DefaultResult::Undefined;
    std::span<const std::string_view> aliases = {};      // more globals bound to the class object
    std::span<const GlobalConstant> constants = {};
    bool (*isLive)(void* instance) = nullptr;     // false once closed: only toString answers
    MethodFunction instanceText = nullptr;        // toString of a live instance, when not `text`
    DynamicProperty dynamicProperty = nullptr;    // asked after the table, for any receiver
    DynamicMethod dynamicMethod = nullptr;        // asked after the table, for any receiver
    // Releases the state SetClassState gave a class of this definition; runs when the class
    // record is finalized, which is after every instance of the class.
    void (*releaseState)(void* state) = nullptr;
    const ByteObjects* bytes = nullptr;
};

// Makes the class of an engine: interns the member names, binds the class object to `name` and
// every alias, and the constants to their globals.
NativeClass* BindClass(Engine& engine, const ClassDefinition& definition);

// State one bound class keeps for the life of its record (a class-wide handler, a session the
// class opened for its engine): released by the definition's `releaseState`. Setting it again
// releases the state held before; a class not made by BindClass is left alone.
void SetClassState(NativeClass* cls, void* state);
// The state of a bound class; null when none was set.
void* ClassState(const NativeClass* cls);

// The definition a class was bound from; null for a class made another way.
const ClassDefinition* DefinitionOf(const NativeClass* cls);
// The class the global `definition.name` holds, when it is still that definition's class.
NativeClass* BoundClass(Engine& engine, const ClassDefinition& definition);
// The instance of a value of that definition's class; null for other values, class objects
// and destroyed instances.
void* InstanceOf(const Value& value, const ClassDefinition& definition);
template <typename T>
T* InstanceOf(const Value& value, const ClassDefinition& definition) {
    return static_cast<T*>(InstanceOf(value, definition));
}
// Wraps a new instance of the class bound to the definition's global; null when that global no
// longer holds the class (the instance is then destroyed through the definition).
Value WrapNew(Engine& engine, const ClassDefinition& definition, void* instance);

// Whether the value is an instance of a byte-object class, open or closed.
bool IsByteObject(const Value& value);
// The bytes of a byte object of any class (a live string stream, say); null for other values.
const std::vector<std::uint8_t>* BytesOfValue(const Value& value);
// A new byte object of the engine's byte class holding `bytes`; null when it has none.
Value NewBytesValue(Engine& engine, std::vector<std::uint8_t> bytes);

} // namespace lumox
