/*
 * Gives a BSTR a single owner. Copies allocate a new string by length, so embedded NULs survive,
 * while moves, attach and detach only pass the pointer along. A null pointer is a valid empty
 * state, which SysFreeString accepts.
 */
#include "framework/com/bstr.h"

#include <new>
#include <utility>

namespace lumox::framework {

namespace {

BSTR allocate(const wchar_t* text, std::size_t length) {
    BSTR b = SysAllocStringLen(text, static_cast<UINT>(length));
    if (!b) throw std::bad_alloc();
    return b;
}

} // namespace

Bstr::Bstr(std::wstring_view text) : b_(allocate(text.data(), text.size())) {}

Bstr::Bstr(const Bstr& other) : b_(other.b_ ? allocate(other.b_, other.length()) : nullptr) {}

Bstr& Bstr::operator=(const Bstr& other) {
    if (this != &other) {
        // The copy is made before anything is freed, so a failed allocation leaves this string
        // unchanged.
        Bstr copy(other);
        std::swap(b_, copy.b_);
    }
    return *this;
}

Bstr::Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}

Bstr& Bstr::operator=(Bstr&& other) noexcept {
    if (this != &other) {
        SysFreeString(b_);
        b_ = std::exchange(other.b_, nullptr);
    }
    return *this;
}

Bstr::~Bstr() { SysFreeString(b_); }

Bstr Bstr::attach(BSTR b) {
    Bstr result;
    result.b_ = b;
    return result;
}

BSTR Bstr::detach() { return std::exchange(b_, nullptr); }

BSTR* Bstr::put() {
    SysFreeString(std::exchange(b_, nullptr));
    return &b_;
}

} // namespace lumox::framework
