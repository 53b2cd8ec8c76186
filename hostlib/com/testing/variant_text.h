// Test support: a short text for a VARIANT ("i4 5", "bstr 'a'", "array variant (i4 1, empty)"),
// so that tables of cases can say what a conversion or a call produced.
#pragma once

#include "framework/com/variant.h"

#include <cstdio>
#include <string>

namespace lumox::testing {

inline std::string Number(double d) {
    if (d != d) return "nan";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", d);
    return text;
}

inline std::string Narrow(const wchar_t* text, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return out;
}

inline std::string DescribeVariant(const VARIANT& v);

inline std::string DescribeElements(SAFEARRAY* array, VARTYPE type) {
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    std::string out = "(";
    for (LONG i = lower; i <= upper; ++i) {
        if (i > lower) out += ", ";
        framework::Variant cell;
        VARIANT* raw = cell.put();
        if (type == VT_VARIANT) {
            SafeArrayGetElement(array, &i, raw);
        } else {
            SafeArrayGetElement(array, &i, &raw->llVal);
            raw->vt = type;
        }
        out += DescribeVariant(*raw);
    }
    return out + ")";
}

// "i4 5", "bstr 'a'", "array variant (i4 1, empty)", ...
inline std::string DescribeVariant(const VARIANT& v) {
    if (v.vt & VT_ARRAY) {
        const VARTYPE type = v.vt & VT_TYPEMASK;
        const char* name = type == VT_BSTR ? "bstr" : type == VT_VARIANT ? "variant" : type == VT_UI1 ? "ui1" : "?";
        const std::string lower = [&] {
            LONG bound = 0;
            SafeArrayGetLBound(v.parray, 1, &bound);
            return bound == 0 ? std::string() : " from " + std::to_string(bound);
        }();
        return std::string("array ") + name + lower + " " + DescribeElements(v.parray, type);
    }
    if (v.vt == (VT_BYREF | VT_VARIANT)) return "ref " + DescribeVariant(*v.pvarVal);
    switch (v.vt) {
    case VT_EMPTY: return "empty";
    case VT_NULL: return "null";
    case VT_BOOL: return v.boolVal == VARIANT_TRUE ? "bool true" : v.boolVal == VARIANT_FALSE ? "bool false" : "bool ?";
    case VT_I4: return "i4 " + std::to_string(v.lVal);
    case VT_UI1: return "ui1 " + std::to_string(v.bVal);
    case VT_R8: return "r8 " + Number(v.dblVal);
    case VT_DATE: return "date " + Number(v.date);
    case VT_BSTR: return "bstr '" + Narrow(v.bstrVal, SysStringLen(v.bstrVal)) + "'";
    case VT_DISPATCH: return v.pdispVal != nullptr ? "dispatch" : "dispatch null";
    case VT_ERROR: {
        char text[24];
        std::snprintf(text, sizeof text, "error 0x%08lX", static_cast<unsigned long>(v.scode));
        return text;
    }
    default: return "vt " + std::to_string(v.vt);
    }
}

} // namespace lumox::testing
