// Handle owners, COM pointers, BSTRs, VARIANTs, calls by dispatch id and the exception barrier.
#include "framework/com/bstr.h"
#include "framework/com/com_ptr.h"
#include "framework/com/dispatch_call.h"
#include "framework/com/variant.h"
#include "framework/core/guard.h"
#include "framework/handles/unique_handle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace lumox::framework;

namespace {

// Tests the owning wrappers, the dispatch helpers and guarded against real Win32 and OLE
// functions. The handle tests make an object with the raw API, give it to an owner and then ask
// the system whether it still exists; for kernel handles isOpen gives that answer. Recorder is an
// IDispatch on the test's own stack: its Invoke stores what a call delivered, and the tests read
// those fields afterwards. The fields describe the last call only, so they must be checked before
// the next one.
bool isOpen(HANDLE h) {
    DWORD flags;
    return GetHandleInformation(h, &flags) != 0;
}

TEST(UniqueHandle, ClosesExactlyOnceAndMovesOwnership) {
    HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(raw);
    {
        UniqueKernelHandle first(raw);
        UniqueKernelHandle second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), raw);
        EXPECT_TRUE(isOpen(raw));
        UniqueKernelHandle third;
        third = std::move(second);
        EXPECT_TRUE(isOpen(raw));
    }
    // Windows may hand out a closed handle's value again, so nothing may create a handle between
    // the end of the scope and this check.
    EXPECT_FALSE(isOpen(raw));

    HANDLE kept = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    UniqueKernelHandle owner(kept);
    EXPECT_EQ(owner.release(), kept);
    // After release the owner holds nothing, so reset must leave the event open and the test has
    // to close it.
    owner.reset();
    EXPECT_TRUE(isOpen(kept));
    CloseHandle(kept);

    EXPECT_FALSE(UniqueKernelHandle(INVALID_HANDLE_VALUE)); // CreateFile's failure is no handle
}

TEST(UniqueHandle, GdiObjectAndWindowAreDestroyed) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    { UniqueBrush owner(brush); }
    EXPECT_EQ(GetObjectType(brush), 0u);

    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    { UniqueWindow owner(window); }
    EXPECT_FALSE(IsWindow(window));
}

// A COM object that counts its references, for ComPtr and the dispatch calls.
class Recorder : public IDispatch {
public:
    // One reference stands for the test itself, so balanced owners bring the count back to 1.
    // Release only counts, because an object on the stack must not be deleted.
    LONG references = 1;
    DISPID lastId = 0;
    WORD lastFlags = 0;
    std::vector<std::wstring> lastArguments;
    std::vector<DISPID> lastNamed;
    HRESULT answer = S_OK;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT*) override {
        lastId = id;
        lastFlags = flags;
        lastArguments.clear();
        lastNamed.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
        for (UINT i = 0; i < params->cArgs; ++i) {
            // An argument without a text form becomes "?", which keeps the later ones at their
            // positions.
            lastArguments.push_back(Variant::copyOf(params->rgvarg[i]).toText().value_or(L"?"));
        }
        if (answer == DISP_E_EXCEPTION) {
            exception->scode = E_ACCESSDENIED;
            // The caller of Invoke owns this string and has to free it.
            exception->bstrDescription = SysAllocString(L"refused");
            return DISP_E_EXCEPTION;
        }
        if (result) {
            result->vt = VT_I4;
            result->lVal = 42;
        }
        return answer;
    }
};

TEST(ComPtr, CountsReferences) {
    Recorder object;
    {
        // The count runs 1, 2, 3 for the first two owners, stays at 3 for a move and reaches 4
        // through QueryInterface; the refused interface adds nothing.
        ComPtr<IDispatch> first(&object);
        EXPECT_EQ(object.references, 2);
        ComPtr<IDispatch> copy = first;
        EXPECT_EQ(object.references, 3);
        ComPtr<IDispatch> moved = std::move(copy);
        EXPECT_EQ(object.references, 3);
        auto unknown = first.as<IUnknown>(IID_IUnknown);
        EXPECT_EQ(object.references, 4);
        EXPECT_FALSE(first.as<IClassFactory>(IID_IClassFactory));
    }
    EXPECT_EQ(object.references, 1);
}

TEST(Bstr, KeepsNulsAndNonAscii) {
    // The length is given because a constructor without it would stop at the inner NUL. It counts
    // seven characters, that NUL, "end" and the literal's closing NUL: 7 + 1 + 3 + 1 = 12.
    const std::wstring text(L"Gr\u00fc\u00dfe \u2713\0end", 12);
    Bstr b(text);
    EXPECT_EQ(b.length(), 12u);
    EXPECT_EQ(b.str(), text);
    Bstr copy = b;
    EXPECT_NE(copy.get(), b.get());
    EXPECT_EQ(copy.str(), text);
    Bstr moved = std::move(copy);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(moved.str(), text);
    EXPECT_EQ(Bstr().str(), L"");
}

TEST(Variant, ConvertsOrRefuses) {
    EXPECT_EQ(Variant(L"12").toInt32(), 12);
    EXPECT_EQ(Variant(7).toText(), L"7");
    EXPECT_EQ(Variant(2.5).toText(), L"2.5"); // the invariant locale: a point, never a comma
    EXPECT_EQ(Variant(true).toBool(), true);
    EXPECT_EQ(Variant(L"x").toInt32(), std::nullopt);

    // An object is never turned into a text (that would call its default member).
    Recorder object;
    VARIANT dispatch;
    dispatch.vt = VT_DISPATCH;
    // The pointer is stored without AddRef, so this VARIANT owns no reference and must not be
    // cleared.
    dispatch.pdispVal = &object;
    EXPECT_EQ(Variant::copyOf(dispatch).toText(), std::nullopt);
    EXPECT_EQ(object.references, 1);

    // By-reference values are read through the reference.
    BSTR text = SysAllocString(L"by ref");
    VARIANT reference;
    reference.vt = VT_BYREF | VT_BSTR;
    reference.pbstrVal = &text;
    EXPECT_EQ(Variant::copyOf(reference).toText(), L"by ref");
    SysFreeString(text);
}

TEST(DispatchCall, ArgumentsInDeclarationOrderAndNamedPut) {
    Recorder object;
    Variant result;
    ASSERT_EQ(callMethod(&object, 151, {L"first", L"second", 3}, &result), S_OK);
    EXPECT_EQ(object.lastId, 151);
    EXPECT_EQ(object.lastFlags, DISPATCH_METHOD);
    // DISPPARAMS holds them last to first.
    EXPECT_EQ(object.lastArguments, (std::vector<std::wstring>{L"3", L"second", L"first"}));
    EXPECT_EQ(result.toInt32(), 42);

    ASSERT_EQ(putProperty(&object, 123, Variant(0xCC3300)), S_OK);
    EXPECT_EQ(object.lastFlags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(object.lastNamed, std::vector<DISPID>{DISPID_PROPERTYPUT});

    object.answer = DISP_E_EXCEPTION; // the object's own error code comes back
    EXPECT_EQ(getProperty(&object, 102, result), E_ACCESSDENIED);
    // result still held 42 from the method call; the failed read must not leave that old value
    // behind.
    EXPECT_EQ(result.type(), VT_EMPTY);
    EXPECT_EQ(callMethod(nullptr, 1, {}), E_POINTER);
}

TEST(Guard, StopsExceptions) {
    EXPECT_EQ(guarded("test", -1, [] { return 5; }), 5);
    EXPECT_EQ(guarded("test", -1, []() -> int { throw std::runtime_error("boom"); }), -1);
    // An int does not derive from std::exception, so this passes only if guarded catches other
    // types too; -2 shows that the given fallback comes back.
    EXPECT_EQ(guarded("test", -2, []() -> int { throw 3; }), -2);
}

} // namespace
