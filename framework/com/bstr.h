// An owned BSTR: SysFreeString exactly once. Texts keep embedded NULs and non-ASCII characters.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace lumox::framework {

class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::wstring_view text);
    Bstr(const Bstr& other);
    Bstr& operator=(const Bstr& other);
    Bstr(Bstr&& other) noexcept;
    Bstr& operator=(Bstr&& other) noexcept;
    ~Bstr();

    // Adopts a BSTR the caller owns.
    static Bstr attach(BSTR b);

    BSTR get() const { return b_; }
    BSTR detach();
    BSTR* put(); // for out-parameters; frees what is held

    std::size_t length() const { return b_ ? SysStringLen(b_) : 0; }
    std::wstring str() const { return std::wstring(b_ ? b_ : L"", length()); }

private:
    BSTR b_ = nullptr;
};

} // namespace lumox::framework
