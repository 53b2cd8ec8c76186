#include "engine/interop/dll/call_marshal.h"

#include "engine/interop/struct/struct_class.h"

#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/platform/code_page.h"
#include "engine/properties/property_access.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "engine/binding/class_binding.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <variant>

namespace lumox::interop {

namespace {

// Out-parameter objects nested in one another are followed this far.
constexpr int kMaxValueDepth = 8;

// Depends on the scalar kinds being numbered without a break from PARAM_CHAR to PARAM_DOUBLE.
bool isScalarKind(std::uint32_t kind) { return kind >= PARAM_CHAR && kind <= PARAM_DOUBLE; }
bool isCharKind(std::uint32_t kind) { return kind == PARAM_CHAR || kind == PARAM_BYTE; }
bool isShortKind(std::uint32_t kind) { return kind == PARAM_SHORT || kind == PARAM_USHORT; }

using Number = std::variant<std::int64_t, double>;

// The value written as the kind's C type, little-endian, at `at` (kinds 1 to 10).
void writeNumber(std::uint8_t* at, std::uint32_t kind, const Number& number) {
    if (kind == PARAM_FLOAT) {
        const float f = std::holds_alternative<double>(number) ? float(std::get<double>(number))
                                                               : float(std::get<std::int64_t>(number));
        std::memcpy(at, &f, sizeof f);
    } else if (kind == PARAM_DOUBLE) {
        const double d = std::holds_alternative<double>(number) ? std::get<double>(number)
                                                                : double(std::get<std::int64_t>(number));
        std::memcpy(at, &d, sizeof d);
    } else {
        const std::int64_t i = std::holds_alternative<double>(number) ? TruncateToInt64(std::get<double>(number))
                                                                      : std::get<std::int64_t>(number);
        // Excess high bytes are dropped without an error: 300 is 0x12C, so a one-byte kind stores
        // 0x2C, which is 44.
        std::memcpy(at, &i, kindWidth(kind)); // the low bytes on a little-endian machine
    }
}

void writeAddress(std::uint8_t* slot, const void* address) {
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    // Writes 4 or 8 bytes depending on the build, so the slot must be at least as wide as a native
    // pointer.
    std::memcpy(slot, &value, sizeof value);
}

// A number for the scalar rules: booleans and integers, doubles; none for other values.
std::optional<Number> numberOf(const Value& value) {
    switch (value.tag) {
    case TAG_BOOLEAN: return Number{std::int64_t(value.as.boolean)};
    case TAG_INTEGER: return Number{value.as.integer};
    case TAG_DOUBLE: return Number{value.as.real};
    case TAG_NAN: return Number{std::numeric_limits<double>::quiet_NaN()};
    default: return std::nullopt;
    }
}

// The value at p, of which only `length` bytes exist (the rest reads as zero).
template <typename T>
T readAt(const std::uint8_t* p, std::size_t length) {
    // Starting from zeroed bytes and copying the shorter of the two lengths keeps the read inside
    // the buffer, and memcpy spares p from having to be aligned for T.
    std::uint8_t bytes[sizeof(T)] = {};
    std::memcpy(bytes, p, std::min(length, sizeof(T)));
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

// The block starts zeroed, and later code relies on it: a null argument writes nothing and so
// passes a null address, and a narrow scalar leaves the rest of its slot zero.
CallMarshal::CallMarshal(Engine& engine, const CallDescriptor& call)
    : engine_(engine), call_(call), block_(call.blockSize, 0), temps_(call.params.size()) {
    if (call.returnsStructByValue()) returnBuffer_.assign(call.result.size, 0);
}

bool CallMarshal::convertArguments(const Value* args) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < call_.params.size(); ++i) {
        const TypeDescriptor& type = call_.params[i];
        std::uint8_t* slot = block_.data() + offset;
        // Script arguments are read from index 1, so parameter i takes args[i + 1], and
        // updateOutParameters must use the same shift. The array needs one element more than there
        // are parameters.
        const bool ok = type.byPointer() ? byPointer(args[i + 1], type, slot, temps_[i], 0)
                                         : byValue(args[i + 1], type, slot, temps_[i], 0);
        if (!ok) return false;
        // The slot sizes must add up to no more than blockSize, since the writes are not checked
        // against the end of the block.
        offset += slotSize(type);
    }
    return true;
}

void CallMarshal::holdBytes(Temporary& temp, const void* bytes, std::size_t count, std::size_t length) {
    // Room for the widest scalar a callee may store through the pointer, and two NUL bytes.
    temp.owned.assign(std::max<std::size_t>(length, 8) + 2, 0);
    if (count > 0) std::memcpy(temp.owned.data(), bytes, std::min(count, length));
    temp.data = temp.owned.data();
    temp.length = length;
}

bool CallMarshal::holdStruct(Temporary& temp, const Value& value) {
    const auto image = StructImageOf(engine_, value);
    if (!image) return false;
    auto copy = NativeStruct::materialise(*image, EngineTextCodec());
    if (copy == nullptr) return false;
    temp.data = copy->data();
    temp.length = copy->size();
    // The Temporary borrows these pointers, while copies_ owns the struct and keeps it alive for
    // the call and the read-back. A set copy also tells outValue which way to read the struct
    // back.
    temp.copy = copy.get();
    copies_.push_back(std::move(copy));
    return true;
}

bool CallMarshal::byValue(const Value& value, const TypeDescriptor& type, std::uint8_t* slot, Temporary& temp,
                          int depth) {
    switch (value.tag) {
    case TAG_NULL: return type.kind == PARAM_POINTER;
    case TAG_BOOLEAN:
    case TAG_INTEGER:
        if (type.kind == PARAM_STRUCT || type.kind == PARAM_VOID) return false;
        writeNumber(slot, type.kind, *numberOf(value));
        return true;
    case TAG_STRING: {
        const std::u16string text = StringToWide(value);
        if (text.empty() || !isScalarKind(type.kind)) return false;
        writeNumber(slot, type.kind, Number{std::int64_t(text[0])});
        return true;
    }
    case TAG_DOUBLE:
    case TAG_NAN:
        if (!isScalarKind(type.kind)) return false;
        writeNumber(slot, type.kind, *numberOf(value));
        return true;
    case TAG_OBJECT: {
        if (depth >= kMaxValueDepth) return false;
        Value inner;
        GetProperty(engine_, value, Intern(engine_, "value"), inner);
        return byValue(inner, type, slot, temp, depth + 1);
    }
    case TAG_NATIVE:
        if (const auto* bytes = BytesOfValue(value)) {
            if (type.kind == PARAM_POINTER) {
                holdBytes(temp, bytes->data(), bytes->size(), bytes->size());
                writeAddress(slot, temp.data);
                return true;
            }
            if (type.kind == PARAM_STRUCT) {
                if (!bytes->empty()) std::memcpy(slot, bytes->data(), std::min<std::size_t>(bytes->size(), type.size));
                return true;
            }
            return false;
        }
        if (IsStructValue(value)) {
            if (type.kind == PARAM_POINTER) {
                if (!holdStruct(temp, value)) return false;
                writeAddress(slot, temp.data);
                return true;
            }
            if (type.kind == PARAM_STRUCT) {
                Temporary inline_;
                if (!holdStruct(inline_, value) || inline_.length != type.size) return false;
                std::memcpy(slot, inline_.data, inline_.length); // its pointees live until the end
                return true;
            }
        }
        return false;
    default: return false;
    }
}

bool CallMarshal::byPointer(const Value& value, const TypeDescriptor& type, std::uint8_t* slot, Temporary& temp,
                            int depth) {
    switch (value.tag) {
    case TAG_NULL: return true;
    case TAG_BOOLEAN:
    case TAG_INTEGER:
    case TAG_DOUBLE:
    case TAG_NAN: {
        if (!isScalarKind(type.kind)) return false;
        std::uint8_t scratch[8] = {};
        writeNumber(scratch, type.kind, *numberOf(value));
        holdBytes(temp, scratch, kindWidth(type.kind), kindWidth(type.kind));
        break;
    }
    case TAG_STRING:
        if (isCharKind(type.kind)) {
            const std::string ansi = StringToAnsi(value);
            holdBytes(temp, ansi.data(), ansi.size(), ansi.size() + 1);
        } else if (isShortKind(type.kind)) {
            const std::u16string wide = StringToWide(value);
            holdBytes(temp, wide.data(), 2 * wide.size(), 2 * (wide.size() + 1));
        } else {
            return false;
        }
        break;
    case TAG_OBJECT: {
        if (depth >= kMaxValueDepth) return false;
        Value inner;
        GetProperty(engine_, value, Intern(engine_, "value"), inner);
        return byPointer(inner, type, slot, temp, depth + 1);
    }
    case TAG_NATIVE:
        if (const auto* bytes = BytesOfValue(value)) {
            const std::size_t length = type.kind == PARAM_STRUCT ? type.size : bytes->size();
            holdBytes(temp, bytes->data(), bytes->size(), length);
            break;
        }
        if (IsStructValue(value)) {
            if (!holdStruct(temp, value)) return false;
            if (type.kind == PARAM_STRUCT && temp.length != type.size) return false;
            if (type.kind != PARAM_STRUCT && !isScalarKind(type.kind)) return false;
            break;
        }
        return false;
    default: return false;
    }
    writeAddress(slot, temp.data);
    return true;
}

Value CallMarshal::streamOf(const Temporary& temp) {
    return NewBytesValue(engine_, std::vector<std::uint8_t>(temp.data, temp.data + temp.length));
}

// Chooses the form of the new value by how many bytes were passed: a length that fits one element
// yields a number, a longer one yields a string if the old value was a string, else a stream.
// Structs are rebuilt from the old value's layout.
Value CallMarshal::outValue(const TypeDescriptor& type, const Temporary& temp, const Value& old) {
    const std::uint8_t* p = temp.data;
    const std::size_t len = temp.length;
    const std::size_t room = temp.owned.empty() ? len : temp.owned.size(); // bytes that exist at p
    switch (type.kind) {
    case PARAM_CHAR:
    case PARAM_BYTE:
        // Reads up to room, not len, so a scalar stored through the pointer is seen even when
        // fewer bytes were passed. An empty stream given for a long has len 0 but room 10, and all
        // four bytes are read.
        if (len < 2) return Value::Integer(readAt<std::int8_t>(p, room));
        if (old.tag == TAG_STRING) {
            const auto* text = reinterpret_cast<const char*>(p);
            // Bounded by len because the callee may have overwritten the terminator; without a NUL
            // the text ends at the passed length.
            return StringFromAnsi(engine_, text, strnlen(text, len));
        }
        return streamOf(temp);
    case PARAM_SHORT:
    case PARAM_USHORT:
        if (len < 3) return Value::Integer(readAt<std::int16_t>(p, room));
        if (old.tag == TAG_STRING) {
            std::u16string text;
            // Takes whole two-byte units and stops at the first zero unit, so text the callee
            // shortened comes back short.
            for (std::size_t i = 0; i + 1 < len; i += 2) {
                const auto unit = readAt<char16_t>(p + i, 2);
                if (unit == 0) break;
                text.push_back(unit);
            }
            return StringFromWide(engine_, text);
        }
        return streamOf(temp);
    case PARAM_LONG:
    case PARAM_ULONG: return len < 5 ? Value::Integer(readAt<std::int32_t>(p, room)) : streamOf(temp);
    case PARAM_INT64: return len < 9 ? Value::Integer(readAt<std::int64_t>(p, room)) : streamOf(temp);
    case PARAM_FLOAT: return len < 5 ? Value::Number(readAt<float>(p, room)) : streamOf(temp);
    case PARAM_DOUBLE: return len < 9 ? Value::Number(readAt<double>(p, room)) : streamOf(temp);
    default:
        if (IsStructValue(old)) {
            const auto model = StructImageOf(engine_, old);
            if (!model) return streamOf(temp);
            // A struct that was materialised for the call is read back through its own copy; bytes
            // that came from elsewhere are interpreted with the old value's image as the model.
            const StructImage image = temp.copy != nullptr ? temp.copy->readBack(*model, EngineTextCodec())
                                                           : readBackForeign({p, len}, *model);
            return NewStructValue(engine_, image);
        }
        return streamOf(temp);
    }
}

// Must run after the call, with the same args that convertArguments received. Arguments that are
// not objects are skipped, as are those without a temporary, such as scalars passed by value.
void CallMarshal::updateOutParameters(const Value* args) {
    const SymbolId valueId = Intern(engine_, "value");
    for (std::size_t i = 0; i < call_.params.size(); ++i) {
        const Value& arg = args[i + 1];
        const Temporary& temp = temps_[i];
        if (arg.tag != TAG_OBJECT || temp.data == nullptr) continue;
        Value old;
        GetProperty(engine_, arg, valueId, old);
        Value updated = outValue(call_.params[i], temp, old);
        engine_.lastResult = updated; // reachable while the property is stored
        SetProperty(engine_, arg, valueId, updated);
    }
}

Value CallMarshal::convertResult(const MachineResult& raw) {
    const TypeDescriptor& type = call_.result;
    const std::uint64_t pair = raw.pair;
    if (type.byPointer() || type.kind == PARAM_POINTER) {
        if constexpr (kAddressSize == 4) return Value::Integer(std::int32_t(std::uint32_t(pair)));
        return Value::Integer(std::int64_t(pair));
    }
    switch (type.kind) {
    case PARAM_CHAR:
    case PARAM_BYTE: return Value::Integer(std::int8_t(std::uint8_t(pair)));
    case PARAM_SHORT:
    case PARAM_USHORT: return Value::Integer(std::int16_t(std::uint16_t(pair)));
    case PARAM_LONG:
    case PARAM_ULONG: return Value::Integer(std::int32_t(std::uint32_t(pair)));
    case PARAM_INT64: return Value::Integer(std::int64_t(pair));
    case PARAM_FLOAT:
    case PARAM_DOUBLE: return Value::Number(raw.real);
    case PARAM_STRUCT: {
        if (!type.structName.empty()) {
            auto layout = LayoutOfNamedStruct(engine_, type.structName);
            if (layout != nullptr && layout->size == returnBuffer_.size()) {
                return NewStructValue(engine_, readBackByLayout(returnBuffer_, std::move(layout)));
            }
        }
        return NewBytesValue(engine_, std::vector<std::uint8_t>(returnBuffer_.begin(), returnBuffer_.end()));
    }
    default: return Value::Undefined();
    }
}

} // namespace lumox::interop
