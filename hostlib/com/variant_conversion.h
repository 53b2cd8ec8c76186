// The generic conversions between script values and VARIANTs.
//
// Script value to VARIANT: undefined is VT_NULL, null VT_EMPTY, a boolean VT_BOOL, an integer
// VT_I4 (its low 32 bits, so 0xFFFFFFFF passes as -1) or, beyond 32 bits, VT_R8; a float VT_R8; a
// string VT_BSTR; an array of strings only a SAFEARRAY of VT_BSTR, any other array a SAFEARRAY of
// VT_VARIANT (holes VT_EMPTY); an ActiveXObject VT_DISPATCH; a Date VT_DATE; a StringStream a
// SAFEARRAY of VT_UI1 with its bytes; anything else VT_EMPTY. An array met again inside itself
// becomes VT_EMPTY, which cuts the cycle.
//
// VARIANT to script value: by-reference values are read through their reference; VT_EMPTY is
// undefined, VT_NULL null; every integer type an integer (the unsigned ones read as unsigned, and
// a VT_UI8 beyond the signed range a float); VT_R4, VT_R8, VT_CY and VT_DECIMAL floats; VT_DATE
// the float time value; VT_BSTR a string; VT_BOOL a boolean; VT_DISPATCH, and VT_UNKNOWN that
// answers IDispatch, an ActiveXObject (a null pointer gives undefined); a one-dimensional VT_UI1
// array a StringStream; other arrays of one dimension an array (element k is the SAFEARRAY's
// element at its lower bound + k), of two dimensions an array of arrays (first dimension
// outside); more dimensions and other types give undefined.
#pragma once

#include "engine/value/value.h"
#include "framework/com/variant.h"

#include <string>

namespace lumox {

struct Engine;

// Fills `out` (VT_EMPTY on failure). False, with `error`, when an array cannot become a SAFEARRAY
// (too long, nested too deeply, out of memory).
bool ValueToVariant(Engine& engine, const Value& value, framework::Variant& out, std::u16string& error);

Value VariantToValue(Engine& engine, const VARIANT& variant);

} // namespace lumox
