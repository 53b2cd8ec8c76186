// What an out-parameter's store leaves in the caller's by-reference VARIANT, by the type the
// reference points at.
#include "hostlib/com/by_reference_store.h"

#include "framework/com/variant.h"

#include <gtest/gtest.h>

#include <string>

namespace lumox {
namespace {

using framework::Variant;

TEST(ByReferenceStore, ConvertsToTheReferencedTypeAndReplacesWhatWasThere) {
    BSTR text = SysAllocString(L"old");
    VARIANT argument;
    argument.vt = VT_BYREF | VT_BSTR;
    argument.pbstrVal = &text;
    EXPECT_EQ(StoreThroughReference(argument, Variant(42).get()), S_OK);
    EXPECT_EQ(std::wstring(text, SysStringLen(text)), L"42");  // the old text was freed, not leaked
    SysFreeString(text);

    LONG number = 0;
    argument.vt = VT_BYREF | VT_I4;
    argument.plVal = &number;
    EXPECT_EQ(StoreThroughReference(argument, Variant(L"17").get()), S_OK);
    EXPECT_EQ(number, 17);
    EXPECT_EQ(StoreThroughReference(argument, Variant(L"not a number").get()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(number, 17);

    VARIANT_BOOL flag = VARIANT_FALSE;
    argument.vt = VT_BYREF | VT_BOOL;
    argument.pboolVal = &flag;
    EXPECT_EQ(StoreThroughReference(argument, Variant(true).get()), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);

    double real = 0;
    argument.vt = VT_BYREF | VT_R8;
    argument.pdblVal = &real;
    EXPECT_EQ(StoreThroughReference(argument, Variant(2.5).get()), S_OK);
    EXPECT_EQ(real, 2.5);

    Variant held(L"old");
    argument.vt = VT_BYREF | VT_VARIANT;
    argument.pvarVal = const_cast<VARIANT*>(&held.get());
    EXPECT_EQ(StoreThroughReference(argument, Variant(3).get()), S_OK);
    EXPECT_EQ(held.type(), VT_I4);
    EXPECT_EQ(held.toInt32(), 3);
}

TEST(ByReferenceStore, AnArgumentByValueOrOfAnArrayTypeIsLeftAlone) {
    VARIANT byValue = Variant(5).detach();
    EXPECT_EQ(StoreThroughReference(byValue, Variant(6).get()), S_FALSE);
    EXPECT_EQ(byValue.lVal, 5);
    SAFEARRAY* array = nullptr;
    VARIANT arrayReference;
    arrayReference.vt = VT_BYREF | VT_ARRAY | VT_I4;
    arrayReference.pparray = &array;
    EXPECT_EQ(StoreThroughReference(arrayReference, Variant(6).get()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(array, nullptr);
}

} // namespace
} // namespace lumox
