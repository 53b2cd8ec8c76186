/*
 * Converts values between the script engine and automation VARIANTs, one class for each direction.
 * ScriptToVariant refuses what it cannot pass and says why in an error text, while VariantToScript
 * reports no errors and gives undefined for what it cannot read. Both recurse through nested
 * arrays under the same depth limit, and everything they allocate on the way is held by an owner
 * that frees it if a later step fails. The two functions at the end are the entry points; they
 * make a new converter for each call, so the nesting state is not shared between calls.
 */
#include "hostlib/com/variant_conversion.h"

#include "engine/arrays/array_record.h"
#include "engine/builtins/date/date_class.h"
#include "engine/strings/string_record.h"
#include "framework/com/com_ptr.h"
#include "hostlib/com/activex_object_class.h"
#include "hostlib/com/com_error_text.h"
#include "hostlib/com/ole_date.h"
#include "hostlib/streams/string_stream_class.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace lumox {
namespace {

using framework::Variant;

// Elements of 16 bytes stay below 2 GB, so the SAFEARRAY's size never wraps on a 32-bit system.
constexpr std::uint64_t kMaxSafeArrayLength = 0x7FFFFFF;
// Nesting deeper than this is refused rather than risking the native stack.
constexpr std::size_t kMaxDepth = 256;

// Widens byte by byte, which is right for ASCII only; it is used here for the digits of
// std::to_string.
std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// A SAFEARRAY owned until a VARIANT takes it.
class OwnedSafeArray {
public:
    // The array may be null, as SafeArrayCreateVector returns null on failure; callers check get()
    // before they use it.
    explicit OwnedSafeArray(SAFEARRAY* array) : array_(array) {}
    OwnedSafeArray(const OwnedSafeArray&) = delete;
    OwnedSafeArray& operator=(const OwnedSafeArray&) = delete;
    ~OwnedSafeArray() {
        if (array_ != nullptr) SafeArrayDestroy(array_);
    }
    SAFEARRAY* get() const { return array_; }
    // Gives up ownership, so the destructor then has nothing to destroy.
    SAFEARRAY* release() { return std::exchange(array_, nullptr); }

private:
    SAFEARRAY* array_;
};

// The data of a SAFEARRAY, locked while this lives.
class LockedData {
public:
    // A failed lock shows as a null data(), which callers have to check.
    explicit LockedData(SAFEARRAY* array) : array_(array) {
        if (FAILED(SafeArrayAccessData(array_, &data_))) data_ = nullptr;
    }
    LockedData(const LockedData&) = delete;
    LockedData& operator=(const LockedData&) = delete;
    // Unlocks only what was locked. The lock has to end before the array is destroyed or handed
    // over, since SafeArrayDestroy refuses a locked array.
    ~LockedData() {
        if (data_ != nullptr) SafeArrayUnaccessData(array_);
    }
    void* data() const { return data_; }

private:
    SAFEARRAY* array_;
    void* data_ = nullptr;
};

// Each conversion method returns false only through fail(), which sets the error text, so the
// reason is there whenever false reaches the caller. `out` gets its type only once the value
// behind it exists.
class ScriptToVariant {
public:
    ScriptToVariant(Engine& engine, std::u16string& error) : engine_(engine), error_(error) {}

    // `out` is VT_EMPTY on entry and stays a valid VARIANT on every path.
    bool convert(const Value& value, VARIANT& out) {
        switch (value.tag) {
        case TAG_UNDEFINED: out.vt = VT_NULL; return true;
        case TAG_BOOLEAN:
            out.vt = VT_BOOL;
            out.boolVal = value.as.boolean ? VARIANT_TRUE : VARIANT_FALSE;
            return true;
        case TAG_INTEGER: integer(value.as.integer, out); return true;
        case TAG_DOUBLE: real(value.as.real, out); return true;
        // NaN has a tag of its own, so the number is made here and not read from the value.
        case TAG_NAN: real(std::numeric_limits<double>::quiet_NaN(), out); return true;
        case TAG_STRING: return text(value, out);
        case TAG_ARRAY: return array(value.as.array, out);
        case TAG_NATIVE: return native(value, out);
        default: return true;  // null, objects, functions: VT_EMPTY
        }
    }

private:
    static void integer(std::int64_t i, VARIANT& out) {
        // Covers -2147483648 to 4294967295. The upper half keeps its 32 bits and reads as negative
        // in a VT_I4: 4294967295 goes out as -1, while 4294967296 goes out as the double
        // 4294967296.0.
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::uint32_t>::max()) {
            out.vt = VT_I4;
            out.lVal = static_cast<LONG>(static_cast<std::uint32_t>(i));
        } else {
            real(static_cast<double>(i), out);  // cutting it to 32 bits would pass another number
        }
    }
    static void real(double d, VARIANT& out) {
        out.vt = VT_R8;
        out.dblVal = d;
    }

    bool text(const Value& value, VARIANT& out) {
        const std::u16string wide = StringToWide(value);
        // The length is given explicitly, so a zero character inside the text does not cut it
        // short.
        BSTR b = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
        if (b == nullptr) return fail(u"out of memory for a string argument");
        out.vt = VT_BSTR;
        out.bstrVal = b;
        return true;
    }

    bool native(const Value& value, VARIANT& out) {
        // `out` releases the interface when it is cleared, so it needs a reference besides the
        // script object's own.
        if (IDispatch* object = DispatchOf(value)) {
            object->AddRef();
            out.vt = VT_DISPATCH;
            out.pdispVal = object;
            return true;
        }
        if (const auto time = DateTimeValue(engine_, value)) {
            out.vt = VT_DATE;
            out.date = OleDateFromTimeValue(*time);
            return true;
        }
        // A string stream passes as a byte array. A native object of any other kind leaves `out`
        // at VT_EMPTY and still counts as converted.
        if (const streams::Bytes* bytes = StringStreamContent(value)) return byteArray(*bytes, out);
        return true;
    }

    bool byteArray(const streams::Bytes& bytes, VARIANT& out) {
        // SafeArrayCreateVector takes a 32-bit element count, which a larger size would wrap to a
        // smaller array than the copy below fills.
        if (bytes.size() > std::numeric_limits<ULONG>::max()) return tooLong(bytes.size());
        OwnedSafeArray array(SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size())));
        if (array.get() == nullptr) return noMemory(bytes.size());
        // An empty stream skips the lock, since there is nothing to copy, and passes as an array
        // of no elements.
        if (!bytes.empty()) {
            // This block ends before `array` is released into `out`, so the array is handed over
            // unlocked.
            LockedData data(array.get());
            if (data.data() == nullptr) return noMemory(bytes.size());
            std::memcpy(data.data(), bytes.data(), bytes.size());
        }
        out.vt = VT_ARRAY | VT_UI1;
        out.parray = array.release();
        return true;
    }

    bool array(const ArrayRecord* array, VARIANT& out) {
        // The path holds just the arrays that enclose this one, not all those seen so far. An
        // array that appears twice side by side is therefore converted twice, and only one that
        // contains itself is cut off.
        if (std::find(path_.begin(), path_.end(), array) != path_.end()) return true;  // a cycle: VT_EMPTY
        if (path_.size() >= kMaxDepth) return fail(u"arrays are nested too deeply to pass");
        const std::uint64_t length = array->length;
        if (length > kMaxSafeArrayLength) return tooLong(length);
        std::vector<std::uint64_t> present;
        // Only the indexes that hold an element are listed, so a sparse array is not walked over
        // its full length.
        ArrayPresentIndexes(array, present);
        Value element;
        // ["a", "b"] becomes an array of VT_BSTR and ["a", 1] one of VT_VARIANT. A hole also
        // forces VT_VARIANT, as the count of present indexes then falls short of the length, and
        // the hole stays VT_EMPTY. An empty array is VT_VARIANT too.
        const bool stringsOnly = length > 0 && present.size() == length &&
                                 std::all_of(present.begin(), present.end(), [&](std::uint64_t i) {
                                     return ArrayGet(array, i, element) && element.tag == TAG_STRING;
                                 });
        const VARTYPE type = stringsOnly ? VT_BSTR : VT_VARIANT;
        OwnedSafeArray converted(SafeArrayCreateVector(type, 0, static_cast<ULONG>(length)));
        if (converted.get() == nullptr) return noMemory(length);
        path_.push_back(array);
        for (const std::uint64_t index : present) {
            ArrayGet(array, index, element);
            Variant item;
            // On failure `item` and `converted` free what they hold. The path is left as it is,
            // since the failure ends the whole conversion and the converter with it.
            if (!convert(element, *item.put())) return false;
            // The array's lower bound is 0, so script indexes carry over unchanged, and the length
            // check above keeps them within a LONG.
            LONG at = static_cast<LONG>(index);
            // PutElement copies: a BSTR element takes the text, a VARIANT element the whole value.
            void* source = type == VT_BSTR ? static_cast<void*>(item.get().bstrVal)
                                           : static_cast<void*>(const_cast<VARIANT*>(&item.get()));
            const HRESULT hr = SafeArrayPutElement(converted.get(), &at, source);
            if (FAILED(hr)) return fail(u"cannot fill an array argument: " + Wide(HresultText(hr)));
        }
        // Taken off again so that a sibling element may hold the same array without being mistaken
        // for a cycle.
        path_.pop_back();
        out.vt = VT_ARRAY | type;
        out.parray = converted.release();
        return true;
    }

    static std::u16string Wide(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

    bool tooLong(std::uint64_t length) {
        return fail(u"an array of " + Ascii(std::to_string(length)) + u" elements is too long to pass");
    }
    bool noMemory(std::uint64_t length) {
        return fail(u"out of memory for an array of " + Ascii(std::to_string(length)) + u" elements");
    }
    // Returns false so that a caller can set the text and leave in one statement.
    bool fail(std::u16string text) {
        error_ = std::move(text);
        return false;
    }

    Engine& engine_;
    std::u16string& error_;
    std::vector<const ArrayRecord*> path_;  // the arrays being converted, outermost first
};

class VariantToScript {
public:
    explicit VariantToScript(Engine& engine) : engine_(engine) {}

    Value convert(const VARIANT& v) {
        // Counts references as well as arrays, since both come back through here. Past the limit
        // the inner value is undefined, while the levels around it are still returned.
        if (depth_ >= kMaxDepth) return Value::Undefined();
        ++depth_;
        const Value result = (v.vt & VT_BYREF) != 0 ? dereferenced(v) : direct(v);
        --depth_;
        return result;
    }

private:
    Value dereferenced(const VARIANT& v) {
        // The copy belongs to this call, so the conversion works on a value of its own.
        const Variant copy = Variant::copyOf(v);
        // If copying did not remove the reference, converting the copy would only lead back here.
        if ((copy.type() & VT_BYREF) != 0) return Value::Undefined();
        return convert(copy.get());
    }

    Value direct(const VARIANT& v) {
        // Must come before the switch: with VT_ARRAY set, the type matches none of the cases and
        // the array would come out as undefined.
        if ((v.vt & VT_ARRAY) != 0) return array(v.parray, static_cast<VARTYPE>(v.vt & VT_TYPEMASK));
        switch (v.vt) {
        case VT_NULL: return Value::Null();
        // Whether plain char is signed is up to the compiler; the cast makes the byte 0xFF read as
        // -1 everywhere.
        case VT_I1: return Value::Integer(static_cast<signed char>(v.cVal));
        case VT_I2: return Value::Integer(v.iVal);
        case VT_I4: return Value::Integer(v.lVal);
        case VT_INT: return Value::Integer(v.intVal);
        case VT_I8: return Value::Integer(v.llVal);
        // The code arrives as a signed integer: DISP_E_PARAMNOTFOUND, 0x80020004, reads as
        // -2147352572.
        case VT_ERROR: return Value::Integer(v.scode);
        case VT_UI1: return Value::Integer(v.bVal);
        case VT_UI2: return Value::Integer(v.uiVal);
        case VT_UI4: return Value::Integer(v.ulVal);
        case VT_UINT: return Value::Integer(v.uintVal);
        // Script integers are signed 64-bit, so values from 2^63 up become doubles and may lose
        // their low digits; 18446744073709551615 becomes 18446744073709551616.
        case VT_UI8:
            if (v.ullVal > static_cast<ULONGLONG>(std::numeric_limits<std::int64_t>::max())) {
                return Value::Number(static_cast<double>(v.ullVal));
            }
            return Value::Integer(static_cast<std::int64_t>(v.ullVal));
        case VT_R4: return Value::Number(v.fltVal);
        case VT_R8: return Value::Number(v.dblVal);
        case VT_CY: return viaDouble(v);
        case VT_DECIMAL: return viaDouble(v);
        // Gives the time value as a plain number, not a Date object, though a Date going the other
        // way does pass as VT_DATE.
        case VT_DATE: return Value::Number(TimeValueFromOleDate(v.date));
        // A null BSTR is the usual form of an empty text, so it is read with length 0.
        case VT_BSTR:
            return StringFromWide(engine_, std::u16string_view(reinterpret_cast<const char16_t*>(v.bstrVal),
                                                               v.bstrVal != nullptr ? SysStringLen(v.bstrVal) : 0));
        case VT_BOOL: return Value::Boolean(v.boolVal != VARIANT_FALSE);
        case VT_DISPATCH: return WrapDispatch(engine_, v.pdispVal);
        case VT_UNKNOWN: return unknown(v.punkVal);
        default: return Value::Undefined();  // VT_EMPTY, records and types automation does not pass
        }
    }

    // VT_CY is an integer scaled by 10000, so a stored 12345 gives 1.2345. A DECIMAL can hold more
    // digits than a double, so the result may be rounded.
    static Value viaDouble(const VARIANT& v) {
        double d = 0;
        DECIMAL decimal = v.decVal;
        const HRESULT hr = v.vt == VT_CY ? VarR8FromCy(v.cyVal, &d) : VarR8FromDec(&decimal, &d);
        return SUCCEEDED(hr) ? Value::Number(d) : Value::Undefined();
    }

    // An object that does not offer IDispatch has no members a script could reach, so it comes
    // back as undefined.
    Value unknown(IUnknown* object) {
        if (object == nullptr) return Value::Undefined();
        const auto dispatch = framework::ComPtr<IUnknown>(object).as<IDispatch>(IID_IDispatch);
        return dispatch ? WrapDispatch(engine_, dispatch.get()) : Value::Undefined();
    }

    // One dimension gives an array, and two give an array of arrays with the first dimension
    // outermost: 2 by 3 becomes two arrays of three. Script indexes start at 0 whatever the lower
    // bound, so bounds 1 to 3 become indexes 0 to 2.
    Value array(SAFEARRAY* array, VARTYPE type) {
        if (array == nullptr) return Value::Undefined();
        const UINT dimensions = SafeArrayGetDim(array);
        LONG lower[2] = {0, 0};
        LONG upper[2] = {-1, -1};
        if (dimensions < 1 || dimensions > 2 || !readable(type)) return Value::Undefined();
        for (UINT d = 0; d < dimensions; ++d) {
            // SafeArrayGetLBound and SafeArrayGetUBound number the dimensions from 1.
            if (FAILED(SafeArrayGetLBound(array, d + 1, &lower[d])) ||
                FAILED(SafeArrayGetUBound(array, d + 1, &upper[d]))) {
                return Value::Undefined();
            }
        }
        // Bytes in one dimension become a string stream, the counterpart of byteArray above; bytes
        // in two dimensions stay arrays of numbers.
        if (dimensions == 1 && type == VT_UI1) return bytes(array, lower[0], upper[0]);
        // No script runs while the arrays fill, so nothing can collect them half made.
        ArrayRecord* outer = NewArray(engine_);
        LONG at[2];
        // The counter is 64 bits wide because a LONG would overflow in the step past an upper
        // bound of 2147483647. An empty dimension has its upper bound one below the lower, so the
        // loop does not run.
        for (std::int64_t i = lower[0]; i <= upper[0]; ++i) {
            at[0] = static_cast<LONG>(i);
            Value item;
            if (dimensions == 1) {
                item = element(array, type, at);
            } else {
                ArrayRecord* row = NewArray(engine_);
                for (std::int64_t j = lower[1]; j <= upper[1]; ++j) {
                    at[1] = static_cast<LONG>(j);
                    ArrayPut(engine_, row, static_cast<std::uint64_t>(j - lower[1]), element(array, type, at));
                }
                item = Value::Array(row);
            }
            ArrayPut(engine_, outer, static_cast<std::uint64_t>(i - lower[0]), item);
        }
        return Value::Array(outer);
    }

    // Only types whose elements fit into a VARIANT's value may be listed, because element() has
    // the system copy a whole element there. A record, for example, could be larger and would
    // overwrite what follows.
    static bool readable(VARTYPE type) {
        switch (type) {
        case VT_I1: case VT_I2: case VT_I4: case VT_INT: case VT_I8: case VT_UI1: case VT_UI2: case VT_UI4:
        case VT_UINT: case VT_UI8: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BSTR:
        case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_VARIANT: case VT_UNKNOWN: case VT_DECIMAL:
            return true;
        default:
            return false;
        }
    }

    // One element, copied out of the array (texts and interfaces with their own references).
    Value element(SAFEARRAY* array, VARTYPE type, LONG* at) {
        // The holder frees the copied element once it is converted. It stays VT_EMPTY until the
        // copy has succeeded, so after a failure it does not try to free a value that was not
        // written.
        Variant holder;
        VARIANT* cell = holder.put();
        HRESULT hr;
        if (type == VT_VARIANT) {
            hr = SafeArrayGetElement(array, at, cell);
        } else if (type == VT_DECIMAL) {
            hr = SafeArrayGetElement(array, at, &cell->decVal);  // a DECIMAL covers the whole VARIANT
            // The DECIMAL's reserved first field lies over `vt`, so the type can only be set after
            // the copy, which would overwrite it.
            if (SUCCEEDED(hr)) cell->vt = VT_DECIMAL;
        } else {
            hr = SafeArrayGetElement(array, at, &cell->llVal);  // every other value starts there
            if (SUCCEEDED(hr)) cell->vt = type;
        }
        return SUCCEEDED(hr) ? convert(*cell) : Value::Undefined();
    }

    Value bytes(SAFEARRAY* array, LONG lower, LONG upper) {
        streams::Bytes content;
        // An empty array skips the lock and gives an empty stream, not undefined.
        if (upper >= lower) {
            const LockedData data(array);
            if (data.data() == nullptr) return Value::Undefined();
            const auto* first = static_cast<const std::uint8_t*>(data.data());
            // Counted in 64 bits, since bounds 0 to 2147483647 make 2147483648 bytes, one more
            // than a LONG holds. The bytes are copied because the lock ends with this block.
            content.assign(first, first + (static_cast<std::int64_t>(upper) - lower + 1));
        }
        return NewStringStreamValue(engine_, std::move(content));
    }

    Engine& engine_;
    std::size_t depth_ = 0;
};

} // namespace

// On success `out` owns the value and `error` is not touched; on failure `out` is empty and
// `error` says why.
bool ValueToVariant(Engine& engine, const Value& value, Variant& out, std::u16string& error) {
    ScriptToVariant converter(engine, error);
    if (converter.convert(value, *out.put())) return true;
    out.put();  // whatever was made so far is cleared
    return false;
}

// `variant` is only read and remains the caller's to clear.
Value VariantToValue(Engine& engine, const VARIANT& variant) { return VariantToScript(engine).convert(variant); }

} // namespace lumox
