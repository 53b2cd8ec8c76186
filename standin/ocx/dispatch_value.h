// A typed value crossing IDispatch: arguments converted from whatever VARIANT the caller passed
// (or refused), results and stored properties turned back into VARIANTs and into log text.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace lumox::standin {

struct DispatchValue {
    char type = '\0'; // 's', 'l', 'b', 'd' as in member_table.h
    std::string text; // UTF-8
    long number = 0;  // also the boolean
    double real = 0;

    static DispatchValue Text(std::string text) { return {'s', std::move(text), 0, 0}; }
    static DispatchValue Number(long number) { return {'l', {}, number, 0}; }
    static DispatchValue Flag(bool flag) { return {'b', {}, flag ? 1 : 0, 0}; }
    static DispatchValue Real(double real) { return {'d', {}, 0, real}; }

    bool flag() const { return number != 0; }
    std::string logText() const; // decimal, "true"/"false", or the text
};

// DISP_E_TYPEMISMATCH when the VARIANT cannot be converted to the type.
HRESULT ValueFromVariant(const VARIANT& in, char type, DispatchValue& out);
HRESULT ValueToVariant(const DispatchValue& value, VARIANT* out);

// The shortest text that reads back as the same double.
std::string FormatReal(double value);

} // namespace lumox::standin
