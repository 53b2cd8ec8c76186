// The texts of failed calls: HRESULTs the system has no text for get a name and their value, any
// other code still gets a text; automation exceptions give "source:description. See also: help
// file." with the deferred fill-in run first and the code's text for a missing description.
#include "hostlib/com/com_error_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lumox {
namespace {

TEST(ComErrorTextTest, EveryHresultHasANonEmptyText) {
    const struct {
        HRESULT hr;
        const wchar_t* text;
    } named[] = {
        {static_cast<HRESULT>(0x80040154), L"Class not registered (0x80040154)"},
        {static_cast<HRESULT>(0x800401F3), L"Invalid class string (0x800401F3)"},
        {static_cast<HRESULT>(0x800401EA), L"Moniker cannot open file (0x800401EA)"},
        {static_cast<HRESULT>(0x80020003), L"Member not found (0x80020003)"},
        {static_cast<HRESULT>(0x80020006), L"Unknown name (0x80020006)"},
        {static_cast<HRESULT>(0x80020009), L"Exception occurred (0x80020009)"},
        {static_cast<HRESULT>(0x8002801D), L"Library not registered (0x8002801D)"},
        {static_cast<HRESULT>(0x80004002), L"No such interface supported (0x80004002)"},
        {static_cast<HRESULT>(0x800A0035), L"File not found (0x800A0035)"},
        {static_cast<HRESULT>(0x8123ABCD), L"Unknown error (0x8123ABCD)"},
    };
    for (const auto& c : named) EXPECT_EQ(HresultText(c.hr), c.text) << std::hex << c.hr;
    // A wrapped Win32 error reads as the system's text, without a line end.
    const std::wstring system = HresultText(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(system.empty());
    EXPECT_EQ(system.find(L"(0x"), std::wstring::npos) << std::string(system.begin(), system.end());
    EXPECT_EQ(system.find_first_of(L"\r\n"), std::wstring::npos);
}

HRESULT STDAPICALLTYPE FillLate(EXCEPINFO* info) {
    info->bstrDescription = SysAllocString(L"filled in late");
    info->bstrHelpFile = SysAllocString(L"late.chm");
    return S_OK;
}

TEST(ComErrorTextTest, AutomationExceptionsNameSourceDescriptionAndHelpFile) {
    const struct {
        const wchar_t* source;
        const wchar_t* description;
        const wchar_t* helpFile;
        SCODE scode;
        bool deferred;
        const wchar_t* text;
    } cases[] = {
        {L"LxTest", L"raised on purpose", L"help.chm", E_FAIL, false, L"LxTest:raised on purpose. See also: help.chm."},
        {L"Src", nullptr, nullptr, static_cast<SCODE>(0x800A0035), false, L"Src:File not found (0x800A0035). See also: ."},
        // Without any text, as Wine's scrrun raises, the code still says what happened.
        {nullptr, nullptr, nullptr, static_cast<SCODE>(0x800A01C9), false,
         L":This key is already associated with an element of this collection (0x800A01C9). See also: ."},
        {nullptr, nullptr, nullptr, 0, false, L":Exception occurred (0x80020009). See also: ."},
        {L"Late", nullptr, nullptr, 0, true, L"Late:filled in late. See also: late.chm."},
    };
    for (const auto& c : cases) {
        AutomationException exception;
        EXCEPINFO* info = exception.get();
        info->bstrSource = c.source ? SysAllocString(c.source) : nullptr;
        info->bstrDescription = c.description ? SysAllocString(c.description) : nullptr;
        info->bstrHelpFile = c.helpFile ? SysAllocString(c.helpFile) : nullptr;
        info->scode = c.scode;
        info->pfnDeferredFillIn = c.deferred ? FillLate : nullptr;
        EXPECT_EQ(exception.text(), c.text);
    }
}

} // namespace
} // namespace lumox
