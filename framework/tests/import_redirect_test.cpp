#include "framework/module/import_redirect.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace {

using lumox::framework::redirectImport;
using lumox::framework::redirectImportByOrdinal;

UINT WINAPI fixedDoubleClickTime() { return 4242; }

// The compiler may treat an imported function's address as a constant and load it once; each
// call here reads the import entry afresh.
__attribute__((noinline)) UINT doubleClickTime() {
    asm volatile("" ::: "memory");
    return GetDoubleClickTime();
}

// This test program imports GetDoubleClickTime from user32.dll by name, so its own calls go
// through the entry the redirect changes.
TEST(ImportRedirect, RedirectsAndGivesThePreviousAddress) {
    HMODULE self = GetModuleHandleW(nullptr);
    const UINT real = doubleClickTime();
    ASSERT_NE(real, 4242u);

    void* previous = redirectImport(self, "USER32.DLL", "GetDoubleClickTime",
                                    reinterpret_cast<void*>(&fixedDoubleClickTime));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(doubleClickTime(), 4242u);
    EXPECT_EQ(reinterpret_cast<UINT(WINAPI*)()>(previous)(), real);

    // Redirecting again gives our handler back; putting the saved address back restores it.
    EXPECT_EQ(redirectImport(self, "user32.dll", "GetDoubleClickTime", previous),
              reinterpret_cast<void*>(&fixedDoubleClickTime));
    EXPECT_EQ(doubleClickTime(), real);
}

TEST(ImportRedirect, NothingToRedirect) {
    HMODULE self = GetModuleHandleW(nullptr);
    void* handler = reinterpret_cast<void*>(&fixedDoubleClickTime);
    EXPECT_EQ(redirectImport(self, "user32.dll", "NoSuchFunction", handler), nullptr);
    EXPECT_EQ(redirectImport(self, "user32.dll", "getdoubleclicktime", handler), nullptr); // names are exact
    EXPECT_EQ(redirectImport(self, "nosuch.dll", "GetDoubleClickTime", handler), nullptr);
    EXPECT_EQ(redirectImport(self, "kernel32.dll", "GetDoubleClickTime", handler), nullptr);
    EXPECT_EQ(redirectImport(nullptr, "user32.dll", "GetDoubleClickTime", handler), nullptr);
    EXPECT_EQ(redirectImport(self, nullptr, "GetDoubleClickTime", handler), nullptr);
    EXPECT_NE(doubleClickTime(), 4242u);
}

TEST(ImportRedirect, RefusesAModuleThatIsNoImage) {
    // A block of zeros where a module would start: no DOS signature.
    static BYTE notAnImage[4096] = {};
    EXPECT_EQ(redirectImport(reinterpret_cast<HMODULE>(notAnImage), "user32.dll", "GetDoubleClickTime",
                             reinterpret_cast<void*>(&fixedDoubleClickTime)), nullptr);
}

HRESULT WINAPI refusedLoadRegTypeLib(REFGUID, WORD, WORD, LCID, ITypeLib** loaded) {
    *loaded = nullptr;
    return E_ACCESSDENIED;
}

using LoadRegTypeLibFunction = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, ITypeLib**);

// A DLL of the test's own imports LoadRegTypeLib by ordinal 162 only.
TEST(ImportRedirect, FindsAnImportByOrdinal) {
    std::string path = LUMOX_ORDINAL_IMPORT_DLL;
    HMODULE dll = LoadLibraryA(path.c_str());
    ASSERT_NE(dll, nullptr) << path;
    const auto call = reinterpret_cast<LoadRegTypeLibFunction>(
        reinterpret_cast<void*>(GetProcAddress(dll, "CallLoadRegTypeLib@20")));
    ASSERT_NE(call, nullptr);
    void* real = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("oleaut32.dll"), "LoadRegTypeLib"));
    ASSERT_NE(real, nullptr);
    void* handler = reinterpret_cast<void*>(&refusedLoadRegTypeLib);
    const GUID none{};
    ITypeLib* loaded = nullptr;
    EXPECT_NE(call(none, 1, 0, 0, &loaded), E_ACCESSDENIED);

    EXPECT_EQ(redirectImport(dll, "oleaut32.dll", "LoadRegTypeLib", handler), nullptr) << "no import by name";
    EXPECT_EQ(redirectImportByOrdinal(dll, "oleaut32.dll", 161, handler), nullptr);
    EXPECT_EQ(redirectImportByOrdinal(dll, "OLEAUT32.DLL", 162, handler, handler), nullptr)
        << "the entry does not hold the address asked for";
    EXPECT_EQ(redirectImportByOrdinal(dll, "OLEAUT32.DLL", 162, handler, real), real);
    EXPECT_EQ(call(none, 1, 0, 0, &loaded), E_ACCESSDENIED);
    EXPECT_EQ(redirectImportByOrdinal(dll, "oleaut32.dll", 162, real), handler);
    EXPECT_NE(call(none, 1, 0, 0, &loaded), E_ACCESSDENIED);
    FreeLibrary(dll);
}

} // namespace
