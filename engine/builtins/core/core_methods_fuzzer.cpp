// Fuzzes the methods of Array and String (the RegExp searches included) with arbitrary receivers
// and arguments, the extreme integers among them: no input may crash, hang or corrupt the heap.
// Byte 0 picks the receiver kind and the method; then come the receiver and up to four
// arguments, each a type byte followed by its payload.
#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/builtins/core/core_classes.h"
#include "engine/builtins/corelib/corelib_classes.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/heap/heap.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

using namespace lumox;

// Indexed by the whole first byte, whose top bit is set for arrays: 0x80 is 128, 128 % 10 = 8,
// "sort". Reordering the list changes what a stored input tests.
constexpr std::array<std::string_view, 10> kArrayMethods = {
    "concat", "join", "pop", "push", "reverse", "shift", "slice", "splice", "sort", "unshift",
};
// Split, replace, match and search appear twice to be picked more often. The pick is below 128
// here, so split (indexes 10 and 22) gets ten of the 128 values, while charAt gets five.
constexpr std::array<std::string_view, 26> kStringMethods = {
    "charAt", "charCodeAt", "concat", "fromCharCode", "indexOf", "lastIndexOf", "match", "replace", "search",
    "slice", "split", "substr", "substring", "toLowerCase", "toUpperCase", "anchor", "bold", "link",
    "toString", "valueOf", "fontSize", "sup", "split", "replace", "match", "search",
};
// The ends of the signed 32-bit and 64-bit ranges, 2^32 and its neighbour, and 2^62: values where
// index and length arithmetic overflows or loses bits when narrowed.
constexpr std::int64_t kIntegers[] = {
    0, 1, 2, 3, -1, -2, 5, 100, 2147483647, -2147483647 - 1, 4294967295, 4294967296,
    std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), (std::int64_t{1} << 62), 65536,
};

// Decodes the input front to back. Past the end a byte reads as 0, so a short input still yields a
// complete call. The data is borrowed and must outlive the reader.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Bytes from 0x80 up become units 0x180 to 0x1FF, outside Latin-1. The text stops early when
    // the input ends instead of being padded with zeros.
    std::u16string text(std::size_t maxUnits) {
        const std::size_t units = byte() % (maxUnits + 1);
        std::u16string out;
        for (std::size_t i = 0; i < units && at_ < size_; ++i) {
            const std::uint8_t b = byte();
            out += b < 0x80 ? static_cast<char16_t>(b) : static_cast<char16_t>(0x100 + b);
        }
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Built on the first input and kept for the whole process, so engine state left by one input is
// still there for the next.
Engine* SharedEngine() {
    static Engine* engine = [] {
        ClassRegistry registry;
        FillCorelibEntries(registry);
        registry.entries[REG_ARRAY] = RegisterArrayClass;
        registry.entries[REG_STRING] = RegisterStringClass;
        registry.entries[REG_REGEXP] = RegisterRegExpClass;
        Engine* made = NewEngine();
        RunRegistrations(*made, registry);
        return made;
    }();
    return engine;
}

// An exhausted reader gives type 0 and index 0, hence the integer 0. Nested arrays take at most
// five puts at indexes 0 to 9, so they usually have holes, and a repeated index overwrites.
Value MakeValue(Engine& engine, Reader& in) {
    const std::uint8_t type = in.byte();
    switch (type % 9) {
    case 0: return Value::Integer(kIntegers[in.byte() % std::size(kIntegers)]);
    case 1: return Value::Integer(static_cast<std::int8_t>(in.byte()));
    case 2: return Value::Number(static_cast<double>(static_cast<std::int8_t>(in.byte())) * 1.5);
    case 3: return StringFromWide(engine, in.text(12));
    case 4: {
        ArrayRecord* array = NewArray(engine);
        const std::uint8_t count = in.byte() % 6;
        for (std::uint8_t i = 0; i < count; ++i) ArrayPut(engine, array, in.byte() % 10, Value::Integer(in.byte()));
        return Value::Array(array);
    }
    case 5: {
        Value regexp;
        NewRegExp(engine, in.text(6), in.byte() & 7, regexp);
        return regexp;
    }
    case 6: return Value::Null();
    case 7: return Value::Boolean(in.byte() & 1);
    default: return Value::Undefined();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) return 0;
    Engine& engine = *SharedEngine();
    Reader in(data, size);
    const std::uint8_t pick = in.byte();
    const bool onArray = (pick & 0x80) != 0;
    try {
        Value receiver;
        std::string_view method;
        if (onArray) {
            ArrayRecord* array = NewArray(engine);
            const std::uint8_t count = in.byte() % 8;
            for (std::uint8_t i = 0; i < count; ++i) ArrayPut(engine, array, i, MakeValue(engine, in));
            // With at most eight of the 40 possible indexes filled, an element put far out leaves
            // holes for the methods to cross.
            if (in.byte() & 1) ArrayPut(engine, array, in.byte() % 40, Value::Integer(7));
            receiver = Value::Array(array);
            method = kArrayMethods[pick % kArrayMethods.size()];
        } else {
            receiver = StringFromWide(engine, in.text(24));
            method = kStringMethods[pick % kStringMethods.size()];
        }
        // One slot for the count and four for arguments: the count is a byte % 5, so 0 to 4, and
        // the last index used is 4.
        Value args[5];
        const std::int64_t count = in.byte() % 5;
        args[0] = Value::Integer(count);
        for (std::int64_t i = 1; i <= count; ++i) args[i] = MakeValue(engine, in);
        NativeClass* cls = engine.tagClasses[receiver.tag];
        Value result;
        cls->invoke(engine, cls, &receiver, Intern(engine, method), result, args);
    } catch (const RuntimeError&) {
        // "Out of memory" for results no heap could hold (a join of 2^62 holes).
    }
    // Runs after a normal return and after a caught error alike, when the values made for this
    // input are no longer needed, so garbage does not pile up between inputs.
    Collect(engine);
    return 0;
}
