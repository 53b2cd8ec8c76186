/*
 * Owns a VARIANT and converts it under restricted rules. Copies go through copyInto, which follows
 * references and duplicates what they point to; moves transfer the bits and leave the source
 * VT_EMPTY. The to... methods share convert, which works on a dereferenced copy, so the held value
 * never changes.
 */
#include "framework/com/variant.h"

#include <new>
#include <utility>

namespace lumox::framework {

namespace {

// The types whose conversion could run code (a default member) or has no text form.
bool isConvertible(VARTYPE vt) {
    // Array and vector are flag bits beside the element type, so they are tested before the mask
    // removes them: VT_ARRAY | VT_I4 would otherwise pass as VT_I4.
    if (vt & (VT_ARRAY | VT_VECTOR)) return false;
    switch (vt & VT_TYPEMASK) {
    case VT_DISPATCH:
    case VT_UNKNOWN:
    case VT_RECORD:
    case VT_NULL:
    case VT_ERROR:
        return false;
    default:
        return true;
    }
}

// The target must be initialised already, because VariantCopyInd clears it first. Failures other
// than lack of memory are not reported: the target becomes VT_EMPTY.
void copyInto(VARIANT& to, const VARIANT& from) {
    HRESULT hr = VariantCopyInd(&to, const_cast<VARIANT*>(&from));
    if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
    if (FAILED(hr)) VariantInit(&to);
}

} // namespace

Variant::Variant(bool value) : Variant() {
    v_.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1.
    v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

Variant::Variant(int value) : Variant() {
    v_.vt = VT_I4;
    v_.lVal = value;
}

Variant::Variant(double value) : Variant() {
    v_.vt = VT_R8;
    v_.dblVal = value;
}

Variant::Variant(std::wstring_view text) : Variant() {
    BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!b) throw std::bad_alloc();
    v_.vt = VT_BSTR;
    v_.bstrVal = b;
}

Variant::Variant(const Variant& other) : Variant() { copyInto(v_, other.v_); }

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        Variant copy(other);
        std::swap(v_, copy.v_);
    }
    return *this;
}

Variant::Variant(Variant&& other) noexcept : Variant() { std::swap(v_, other.v_); }

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        VariantClear(&v_);
        v_ = other.v_;
        // Without this reset both objects would free the same string or release the same
        // interface.
        VariantInit(&other.v_);
    }
    return *this;
}

Variant Variant::copyOf(const VARIANT& v) {
    Variant result;
    copyInto(result.v_, v);
    return result;
}

VARIANT* Variant::put() {
    VariantClear(&v_);
    return &v_;
}

VARIANT Variant::detach() {
    VARIANT result = v_;
    VariantInit(&v_);
    return result;
}

bool Variant::convert(VARTYPE type, VARIANT& out) const {
    VariantInit(&out);
    VARIANT value;
    VariantInit(&value);
    // Following the reference first lets isConvertible see the real type: a VT_BYREF | VT_VARIANT
    // that points to an object is tested as VT_DISPATCH and refused.
    if (FAILED(VariantCopyInd(&value, const_cast<VARIANT*>(&v_)))) return false;
    bool ok = isConvertible(value.vt) &&
              SUCCEEDED(VariantChangeTypeEx(&out, &value, LOCALE_INVARIANT, 0, type));
    VariantClear(&value);
    return ok;
}

std::optional<std::wstring> Variant::toText() const {
    VARIANT out;
    if (!convert(VT_BSTR, out)) return std::nullopt;
    // A null bstrVal is a legal empty text. The explicit length keeps characters after an embedded
    // NUL.
    std::wstring text(out.bstrVal ? out.bstrVal : L"", out.bstrVal ? SysStringLen(out.bstrVal) : 0);
    VariantClear(&out);
    return text;
}

std::optional<std::int32_t> Variant::toInt32() const {
    VARIANT out;
    if (!convert(VT_I4, out)) return std::nullopt;
    return out.lVal;
}

std::optional<double> Variant::toDouble() const {
    VARIANT out;
    if (!convert(VT_R8, out)) return std::nullopt;
    return out.dblVal;
}

std::optional<bool> Variant::toBool() const {
    VARIANT out;
    if (!convert(VT_BOOL, out)) return std::nullopt;
    return out.boolVal != VARIANT_FALSE;
}

} // namespace lumox::framework
