// The script value cell: a 32-bit tag and an 8-byte payload, copied by value everywhere (stack,
// globals, constants, properties, native arguments). The tag numbers are part of the compiled
// module format and of the native interfaces, so they never change.
#pragma once

#include <cstdint>

namespace lumox {

struct StringRecord;
struct ArrayRecord;
struct ScriptObject;
struct NativeHandle;
struct Closure;

using SymbolId = std::int32_t;

enum ValueTag : std::uint32_t {
    TAG_UNDEFINED = 0,
    TAG_NULL = 1,
    TAG_BOOLEAN = 2,
    TAG_INTEGER = 3,
    TAG_STRING = 4,
    TAG_DOUBLE = 5,
    TAG_ARRAY = 6,
    TAG_OBJECT = 7,
    TAG_SYMBOL = 10,
    TAG_NATIVE = 11,
    TAG_FUNCTION = 12,
    TAG_NAN = 13,
    TAG_FRAME = 14,
    TAG_FRAMEINFO = 15,
};

constexpr int kTagCount = 16;

// An undefined cell has payload 0, except that a global slot never assigned keeps a pointer to its
// symbol's node there (SymbolName uses it); code that makes an undefined value writes a whole
// Value::Undefined(), never just the tag.
struct Value {
    ValueTag tag = TAG_UNDEFINED;
    std::uint32_t reserved = 0;
    // Eight bytes in both builds: the alignment keeps the payload at offset 8 on 32-bit x86 too.
    union alignas(8) Payload {
        std::int64_t integer;
        double real;
        std::uint32_t boolean;
        SymbolId symbol;
        StringRecord* string;
        ArrayRecord* array;
        ScriptObject* object;
        NativeHandle* native;
        Closure* function;
        void* pointer;
    } as{0};

    static Value Undefined() { return Value{}; }
    static Value Null() { return Tagged(TAG_NULL); }
    static Value NaN() { return Tagged(TAG_NAN); }
    static Value Boolean(bool b) { Value v = Tagged(TAG_BOOLEAN); v.as.boolean = b ? 1 : 0; return v; }
    static Value Integer(std::int64_t i) { Value v = Tagged(TAG_INTEGER); v.as.integer = i; return v; }
    // A NaN double never exists in the engine: it becomes the NaN tag.
    static Value Number(double d) {
        if (d != d) return NaN();
        Value v = Tagged(TAG_DOUBLE);
        v.as.real = d;
        return v;
    }
    static Value String(StringRecord* s) { Value v = Tagged(TAG_STRING); v.as.string = s; return v; }
    static Value Array(ArrayRecord* a) { Value v = Tagged(TAG_ARRAY); v.as.array = a; return v; }
    static Value Object(ScriptObject* o) { Value v = Tagged(TAG_OBJECT); v.as.object = o; return v; }
    static Value Native(NativeHandle* n) { Value v = Tagged(TAG_NATIVE); v.as.native = n; return v; }
    static Value Function(Closure* c) { Value v = Tagged(TAG_FUNCTION); v.as.function = c; return v; }
    static Value Symbol(SymbolId id) { Value v = Tagged(TAG_SYMBOL); v.as.integer = 0; v.as.symbol = id; return v; }

    bool is(ValueTag t) const { return tag == t; }

private:
    static Value Tagged(ValueTag t) { Value v; v.tag = t; return v; }
};

static_assert(sizeof(Value) == 16, "a value cell is 16 bytes in every build");
static_assert(alignof(Value) == 8);

} // namespace lumox
