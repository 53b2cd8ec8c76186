/*
 * Converts values between VARIANTs, the letter-typed DispatchValue and log text. The type letter
 * decides which field counts: text, real, or number, which integers and booleans share. Strings
 * are UTF-8 inside and BSTRs outside.
 */
#include "standin/ocx/dispatch_value.h"

#include <charconv>

#include "standin/ocx/member_table.h"
#include "standin/ocx/text.h"

namespace lumox::standin {

std::string FormatReal(double value) {
    char text[32];
    // to_chars writes no terminator, so the string ends at result.ptr. The longest shortest form
    // of a double has 24 characters, so 32 suffice; 2.0 becomes "2".
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string DispatchValue::logText() const {
    switch (type) {
    case 's': return text;
    case 'l': return std::to_string(number);
    case 'b': return flag() ? "true" : "false";
    case 'd': return FormatReal(real);
    default: return {};
    }
}

// On a mismatch out keeps its old value. With type 'l', the text "12" arrives as the number 12.
HRESULT ValueFromVariant(const VARIANT& in, char type, DispatchValue& out) {
    VARIANT converted;
    VariantInit(&converted);
    // VariantChangeType follows VT_BYREF itself; the locale-free form keeps "1.5" a number.
    if (FAILED(VariantChangeTypeEx(&converted, const_cast<VARIANT*>(&in), LOCALE_INVARIANT, 0, VariantTypeOf(type))))
        return DISP_E_TYPEMISMATCH;
    out = DispatchValue{};
    out.type = type;
    switch (type) {
    case 's': out.text = Utf8FromBstr(converted.bstrVal); break;
    case 'l': out.number = converted.lVal; break;
    // VARIANT_TRUE is -1; the comparison stores it as 1.
    case 'b': out.number = converted.boolVal != VARIANT_FALSE; break;
    case 'd': out.real = converted.dblVal; break;
    }
    VariantClear(&converted);
    return S_OK;
}

// A null out means the caller wants no result, which is a success. VariantInit frees nothing, so
// out must not own anything on entry. An unknown letter leaves VT_EMPTY.
HRESULT ValueToVariant(const DispatchValue& value, VARIANT* out) {
    if (!out)
        return S_OK;
    VariantInit(out);
    switch (value.type) {
    case 's':
        out->vt = VT_BSTR;
        out->bstrVal = BstrFromUtf8(value.text);
        return out->bstrVal ? S_OK : E_OUTOFMEMORY;
    case 'l': out->vt = VT_I4; out->lVal = value.number; break;
    case 'b': out->vt = VT_BOOL; out->boolVal = value.flag() ? VARIANT_TRUE : VARIANT_FALSE; break;
    case 'd': out->vt = VT_R8; out->dblVal = value.real; break;
    default: break;
    }
    return S_OK;
}

} // namespace lumox::standin
