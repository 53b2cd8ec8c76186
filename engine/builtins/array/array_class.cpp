// Array(...) and new Array(...): exactly one integer argument n gives an array of length n with
// no elements; otherwise the arguments are the elements in order. A negative count (array
// literals) means that the |count| arguments are the elements, even a single integer. The new
// array's property object is made at once, its prototype the class prototype.
#include "engine/builtins/array/array_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/builtins/array/array_methods.h"
#include "engine/builtins/array/array_sort.h"
#include "engine/builtins/array/element_table.h"
#include "engine/builtins/corelib/class_helpers.h"
#include "engine/binding/arguments.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/objects/script_object.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace lumox {
namespace {

// The order must match kArrayNames, since each enumerator indexes both that table and
// ArrayNames::ids. A name left out of the table would become an empty string without a compile
// error. kLength is a property; the others are methods.
enum ArrayName { kConcat, kJoin, kPop, kPush, kReverse, kShift, kSlice, kSplice, kSort, kUnshift, kLength, kNameCount };

constexpr std::array<std::string_view, kNameCount> kArrayNames = {
    "concat", "join", "pop", "push", "reverse", "shift", "slice", "splice", "sort", "unshift", "length",
};

constexpr std::string_view kArrayClassText = "[object Array]";

// The ids come from interning in one engine, so each engine's class holds its own table in
// userData, freed with the class record.
struct ArrayNames {
    SymbolId ids[kNameCount];
};

const ArrayNames& NamesOf(const NativeClass* cls) { return *static_cast<const ArrayNames*>(cls->userData); }

// Traced: Array(3) arrives as count 1 with integer 3 and gives length 3 and no elements. The
// literal [3] arrives as count -1, misses the length case and stores 3 at index 0. Array(-3) also
// becomes a one-element array, because a negative integer is no length.
void MakeArray(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    // A count cell that is not an integer is taken as no arguments, which gives an empty array.
    const std::int64_t count = args[0].tag == TAG_INTEGER ? args[0].as.integer : 0;
    ArrayRecord* array = NewArray(engine);
    result = Value::Array(array);
    array->properties = NewObject(engine);
    ObjectPut(engine, array->properties, engine.idProto, Value::Object(cls->prototype));
    if (count == 1 && args[1].tag == TAG_INTEGER && args[1].as.integer >= 0) {
        array->length = static_cast<std::uint64_t>(args[1].as.integer);
        return;
    }
    const std::int64_t elements = count < 0 ? -count : count;
    for (std::int64_t i = 0; i < elements; ++i) {
        ArrayPut(engine, array, static_cast<std::uint64_t>(i), args[1 + i]);
    }
    array->length = static_cast<std::uint64_t>(elements);
}

// Calling without new builds a new array just as construction does; the receiver is ignored. The
// wrapper only reorders the parameters to fit NativeCall.
void CallArray(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) {
    MakeArray(engine, cls, args, result);
}

// A native value counts as callable only when its class has a call entry; having other entries is
// not enough.
bool IsCallable(const Value& value) {
    return value.tag == TAG_FUNCTION || (value.tag == TAG_NATIVE && value.as.native->cls->call != nullptr);
}

// Only a missing separator means a comma. An explicit undefined is an argument too and goes
// through ToString.
Value Join(Engine& engine, ArrayRecord* array, Value* args) {
    if (ArgumentCount(args) < 1) return JoinArray(engine, array, u",");
    const Value separator = ToString(engine, args[1]);
    return JoinArray(engine, array, StringToWide(separator));
}

// Returns 1 when the method was handled and 0 when the name is unknown. The receiver decides the
// meaning: the class object answers only toString and valueOf, while an array also has the methods
// of the name table.
int InvokeArray(Engine& engine, NativeClass* cls, void* instance, SymbolId method, Value& result, Value* args) {
    if (instance == nullptr) {
        if (method == engine.idToString) {
            result = StringFromAnsi(engine, kArrayClassText);
            return 1;
        }
        if (method == engine.idValueOf) {
            result = GlobalValue(engine, "Array");
            return 1;
        }
        return 0;
    }
    Value* self = static_cast<Value*>(instance);
    ArrayRecord* array = self->as.array;
    if (method == engine.idToString) {
        result = JoinArray(engine, array, u",");
        return 1;
    }
    if (method == engine.idValueOf) {
        result = *self;
        return 1;
    }
    const ArrayNames& names = NamesOf(cls);
    // Reverse and sort assign no result, so their callers see this undefined.
    result = Value::Undefined();
    // Symbol ids are known only at run time, so they are compared in turn; a switch would need
    // constants.
    if (method == names.ids[kConcat]) {
        result = ConcatArrays(engine, array, args);
    } else if (method == names.ids[kJoin]) {
        result = Join(engine, array, args);
    } else if (method == names.ids[kPop]) {
        result = PopElement(engine, array);
    } else if (method == names.ids[kPush]) {
        result = PushElements(engine, array, args);
    } else if (method == names.ids[kReverse]) {
        ReverseElements(engine, array);
    } else if (method == names.ids[kShift]) {
        result = ShiftElement(engine, array);
    } else if (method == names.ids[kSlice]) {
        result = SliceArray(engine, array, args);
    } else if (method == names.ids[kSplice]) {
        result = SpliceArray(engine, array, args);
    } else if (method == names.ids[kSort]) {
        const Value* compare = ArgumentAt(args, 1);
        // A comparison argument that cannot be called is treated as absent, and the default text
        // order applies.
        SortArray(engine, array, compare != nullptr && IsCallable(*compare) ? compare : nullptr);
    } else if (method == names.ids[kUnshift]) {
        result = UnshiftElements(engine, array, args);
    } else {
        return 0;
    }
    return 1;
}

// A length written as an integer, or as a non-negative double (truncated); other values are
// ignored, and so is a negative integer, which no array can have.
void WriteLength(Engine& engine, ArrayRecord* array, const Value& value) {
    if (value.tag == TAG_INTEGER && value.as.integer >= 0) {
        SetArrayLength(engine, array, static_cast<std::uint64_t>(value.as.integer));
    } else if (value.tag == TAG_DOUBLE && value.as.real >= 0) {
        // 2.9 gives length 2. NaN fails the comparison with 0, so it changes nothing, just like a
        // negative number.
        SetArrayLength(engine, array, static_cast<std::uint64_t>(TruncateToInt64(value.as.real)));
    }
}

// On the class object length reads as 1 and a write is refused with 0. On an array a write returns
// 1 even when WriteLength ignores the value, so 1 means that the property is known, not that it
// changed.
int PropertyArray(Engine& engine, NativeClass* cls, void* instance, SymbolId id, int mode, Value& cell) {
    if (id != NamesOf(cls).ids[kLength]) return 0;
    if (instance == nullptr) {
        if (mode != PROPERTY_GET) return 0;
        cell = Value::Integer(1);
        return 1;
    }
    ArrayRecord* array = static_cast<Value*>(instance)->as.array;
    if (mode == PROPERTY_GET) {
        cell = Value::Integer(static_cast<std::int64_t>(array->length));
    } else {
        WriteLength(engine, array, cell);
    }
    return 1;
}

// The methods, then the one property.
void DescribeArray(const NativeClass*, std::vector<MemberInfo>& out) {
    AppendMembers(out, std::span(kArrayNames).first(kLength), MemberKind::Method);
    out.push_back(MemberInfo{kArrayNames[kLength], MemberKind::ReadWrite, Receiver::Instance});
}

} // namespace

void RegisterArrayClass(Engine& engine) {
    auto* names = static_cast<ArrayNames*>(std::malloc(sizeof(ArrayNames)));
    if (names == nullptr) RaiseError(engine, "Out of memory");
    for (std::size_t i = 0; i < kNameCount; ++i) names->ids[i] = Intern(engine, kArrayNames[i]);
    NativeClass* cls = NewClass(engine);
    cls->userData = names;
    cls->releaseUserData = std::free;
    cls->construct = MakeArray;
    cls->call = CallArray;
    cls->invoke = InvokeArray;
    cls->property = PropertyArray;
    cls->describe = DescribeArray;
    engine.tagClasses[TAG_ARRAY] = cls;
    BindClassObject(engine, "Array", cls);
}

} // namespace lumox
