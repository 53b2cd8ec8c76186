// An owned VARIANT (VariantClear exactly once) with checked conversions. A conversion that the
// value's type does not allow gives no value; objects and arrays are never converted to texts or
// numbers, and by-reference values are read through their reference.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::framework {

class Variant {
public:
    Variant() { VariantInit(&v_); }
    Variant(bool value);
    Variant(int value);
    Variant(long value) : Variant(static_cast<int>(value)) {}
    Variant(double value);
    Variant(std::wstring_view text);
    Variant(const wchar_t* text) : Variant(std::wstring_view(text)) {}
    Variant(const Variant& other);
    Variant& operator=(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant&& other) noexcept;
    ~Variant() { VariantClear(&v_); }

    // A deep copy of a VARIANT owned by someone else (by-reference values are dereferenced).
    static Variant copyOf(const VARIANT& v);

    VARTYPE type() const { return v_.vt; }
    const VARIANT& get() const { return v_; }
    VARIANT* put(); // for out-parameters; clears what is held
    // Hands the value to the caller, leaving VT_EMPTY.
    VARIANT detach();

    std::optional<std::wstring> toText() const;
    std::optional<std::int32_t> toInt32() const;
    std::optional<double> toDouble() const;
    std::optional<bool> toBool() const;

private:
    // VariantChangeType into `type`, refused for objects, arrays and records.
    bool convert(VARTYPE type, VARIANT& out) const;

    VARIANT v_;
};

} // namespace lumox::framework
