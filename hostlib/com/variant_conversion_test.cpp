// The two conversions between script values and VARIANTs, as one table run both ways: a script
// value becomes a VARIANT, and that VARIANT comes back as a script value. A second table covers
// the VARIANTs scripts never make (the other integer types, currency, decimals, by-reference
// values, arrays with other lower bounds and more dimensions). Runs in-process: it needs oleaut32.
#include "engine/arrays/array_record.h"
#include "hostlib/com/activex_object_class.h"
#include "hostlib/com/variant_conversion.h"
#include "hostlib/streams/string_stream_class.h"
#include "hostlib/com/testing/variant_text.h"
#include "hostlib/testing/host_class_test.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace lumox {
namespace {

using framework::Variant;
using testing::DescribeVariant;
using testing::Number;

// "int 5", "float 2.5", "'text'", "[int 1, undefined]", "stream (1, 2)", "ActiveXObject".
std::string DescribeValue(const Value& v) {
    switch (v.tag) {
    case TAG_UNDEFINED: return "undefined";
    case TAG_NULL: return "null";
    case TAG_NAN: return "NaN";
    case TAG_BOOLEAN: return v.as.boolean ? "true" : "false";
    case TAG_INTEGER: return "int " + std::to_string(v.as.integer);
    case TAG_DOUBLE: return "float " + Number(v.as.real);
    case TAG_STRING: return "'" + StringToAnsi(v) + "'";
    case TAG_ARRAY: {
        std::string out = "[";
        for (std::uint64_t i = 0; i < v.as.array->length; ++i) {
            Value element;
            ArrayGet(v.as.array, i, element);
            out += (i > 0 ? ", " : "") + DescribeValue(element);
        }
        return out + "]";
    }
    case TAG_NATIVE: {
        if (DispatchOf(v) != nullptr) return "ActiveXObject";
        if (const streams::Bytes* bytes = StringStreamContent(v)) {
            std::string out = "stream (";
            for (std::size_t i = 0; i < bytes->size(); ++i) out += (i > 0 ? ", " : "") + std::to_string((*bytes)[i]);
            return out + ")";
        }
        return "native";
    }
    default: return "tag " + std::to_string(v.tag);
    }
}

class VariantConversionTest : public testing::HostClassTest {
protected:
    // The value the script leaves in the global `v`, where the collector sees it. The run's own
    // last value is 0: the fixture turns it into text, which a long array would not survive.
    Value Evaluate(const std::string& script) {
        const testing::ScriptOutcome outcome = RunScript(script + " 0;");
        EXPECT_TRUE(outcome.ran) << script << ": " << outcome.error;
        return Global("v");
    }
};

TEST_F(VariantConversionTest, ScriptValuesBecomeVariantsAndComeBack) {
    const struct {
        const char* script;
        const char* variant;
        const char* back;
    } cases[] = {
        {"v = undefined;", "null", "null"},
        {"v = null;", "empty", "undefined"},
        {"v = true;", "bool true", "true"},
        {"v = false;", "bool false", "false"},
        {"v = 42;", "i4 42", "int 42"},
        // Integers pass their low 32 bits, so a bit pattern above 2^31 keeps its bits ...
        {"v = 0xFFFFFFFF;", "i4 -1", "int -1"},
        {"v = -2147483648;", "i4 -2147483648", "int -2147483648"},
        // ... and one beyond 32 bits passes as a float instead of becoming another number.
        {"v = 0x100000000;", "r8 4294967296", "float 4294967296"},
        {"v = -5000000000;", "r8 -5000000000", "float -5000000000"},
        {"v = 2.5;", "r8 2.5", "float 2.5"},
        {"v = 0/0;", "r8 nan", "NaN"},
        {"v = 'text';", "bstr 'text'", "'text'"},
        {"v = '';", "bstr ''", "''"},
        {"v = ['a', 'b'];", "array bstr (bstr 'a', bstr 'b')", "['a', 'b']"},
        {"v = ['a', 1];", "array variant (bstr 'a', i4 1)", "['a', int 1]"},
        {"v = [];", "array variant ()", "[]"},
        {"var a = []; a[2] = 'x'; v = a;", "array variant (empty, empty, bstr 'x')",
         "[undefined, undefined, 'x']"},
        {"v = [[1, 'a'], ['b']];", "array variant (array variant (i4 1, bstr 'a'), array bstr (bstr 'b'))",
         "[[int 1, 'a'], ['b']]"},
        // An array that holds itself, directly or deeper, is cut where it comes round again.
        {"var a = [1]; a[1] = a; v = a;", "array variant (i4 1, empty)", "[int 1, undefined]"},
        {"var a = [1]; var b = [a]; a[1] = b; v = a;",
         "array variant (i4 1, array variant (empty))", "[int 1, [undefined]]"},
        // The same array twice, side by side, is no cycle.
        {"var x = ['s']; v = [x, x];", "array variant (array bstr (bstr 's'), array bstr (bstr 's'))",
         "[['s'], ['s']]"},
        {"v = {a: 1};", "empty", "undefined"},
        {"v = function() {};", "empty", "undefined"},
        {"v = new Date(0);", "date 25569", "float 0"},
        {"v = new Date(-2209161600000);", "date 0", "float -2209161600000"},
        {"v = new Date(-2209161600000 + 36 * 3600000);", "date 1.5", "float -2209032000000"},
        // Before 1899-12-30 the day counts back and the time of day forward: 12-29 06:00 is -1.25.
        {"v = new Date(-2209161600000 - 18 * 3600000);", "date -1.25", "float -2209226400000"},
        {"v = new Date(-2209161600000 - 48 * 3600000);", "date -2", "float -2209334400000"},
        {"v = new ActiveXObject('Scripting.Dictionary');", "dispatch", "ActiveXObject"},
    };
    for (const auto& c : cases) {
        const Value value = Evaluate(c.script);
        Variant variant;
        std::u16string error;
        ASSERT_TRUE(ValueToVariant(*engine, value, variant, error)) << c.script;
        EXPECT_EQ(DescribeVariant(variant.get()), c.variant) << c.script;
        EXPECT_EQ(DescribeValue(VariantToValue(*engine, variant.get())), c.back) << c.script;
    }
}

TEST_F(VariantConversionTest, AStringStreamPassesItsBytesAndBytesComeBackAsOne) {
    Global("v") = NewStringStreamValue(*engine, streams::Bytes{0, 65, 255});
    Variant variant;
    std::u16string error;
    ASSERT_TRUE(ValueToVariant(*engine, Global("v"), variant, error));
    EXPECT_EQ(DescribeVariant(variant.get()), "array ui1 (ui1 0, ui1 65, ui1 255)");
    EXPECT_EQ(DescribeValue(VariantToValue(*engine, variant.get())), "stream (0, 65, 255)");
}

TEST_F(VariantConversionTest, ArraysThatCannotBecomeSafeArraysFailWithATextAndLeaveNothing) {
    const char* scripts[] = {
        "var a = []; a.length = 0x100000000; v = a;",  // beyond what a SAFEARRAY counts
        "var a = []; a[0x7FFFFFFF] = 1; v = a;",   // its size would wrap
        "var a = []; for (var i = 0; i < 300; i++) a = [a]; v = a;",  // deeper than allowed
        "var a = []; a[0x7FFFFFFF] = 1; v = [1, a];",  // inside an array that did fill
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const Value value = Evaluate(script);
        Variant variant(5);
        std::u16string error;
        EXPECT_FALSE(ValueToVariant(*engine, value, variant, error)) << script;
        EXPECT_FALSE(error.empty()) << script;
        EXPECT_EQ(variant.type(), VT_EMPTY) << script;
    }
}

// A SAFEARRAY of `type` with the given bounds ({count, lower bound} of each dimension, the first
// first: the dimension that element indexes and SafeArrayGetLBound number 1), filled by `fill`.
Variant ArrayVariant(VARTYPE type, std::vector<SAFEARRAYBOUND> bounds,
                     const std::function<void(SAFEARRAY*)>& fill = {}) {
    SAFEARRAY* array = SafeArrayCreate(type, static_cast<UINT>(bounds.size()), bounds.data());
    if (fill) fill(array);
    Variant v;
    v.put()->vt = VT_ARRAY | type;
    const_cast<VARIANT&>(v.get()).parray = array;
    return v;
}

template <class Setter>
Variant Scalar(VARTYPE type, Setter set) {
    Variant v;
    VARIANT* raw = v.put();
    raw->vt = type;
    set(*raw);
    return v;
}

TEST_F(VariantConversionTest, VariantsScriptsNeverMakeBecomeScriptValues) {
    static LONG referencedInteger = -7;
    static BSTR referencedText = SysAllocString(L"by reference");
    static VARIANT referencedVariant;
    referencedVariant.vt = VT_R8;
    referencedVariant.dblVal = 0.5;
    Variant dictionary;
    {
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID(L"Scripting.Dictionary", &clsid), S_OK);
        IDispatch* object = nullptr;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&object)), S_OK);
        dictionary.put()->vt = VT_DISPATCH;
        const_cast<VARIANT&>(dictionary.get()).pdispVal = object;
    }
    IBindCtx* context = nullptr;  // an object without IDispatch
    ASSERT_EQ(CreateBindCtx(0, &context), S_OK);

    const struct {
        const char* name;
        Variant variant;
        const char* value;
    } cases[] = {
        {"empty", Variant(), "undefined"},
        {"null", Scalar(VT_NULL, [](VARIANT&) {}), "null"},
        {"i1", Scalar(VT_I1, [](VARIANT& v) { v.cVal = -5; }), "int -5"},
        {"i2", Scalar(VT_I2, [](VARIANT& v) { v.iVal = -300; }), "int -300"},
        {"int", Scalar(VT_INT, [](VARIANT& v) { v.intVal = -70000; }), "int -70000"},
        {"i8", Scalar(VT_I8, [](VARIANT& v) { v.llVal = -(1LL << 40); }), "int -1099511627776"},
        {"error", Scalar(VT_ERROR, [](VARIANT& v) { v.scode = DISP_E_PARAMNOTFOUND; }), "int -2147352572"},
        {"ui1", Scalar(VT_UI1, [](VARIANT& v) { v.bVal = 200; }), "int 200"},
        {"ui2", Scalar(VT_UI2, [](VARIANT& v) { v.uiVal = 65535; }), "int 65535"},
        {"ui4", Scalar(VT_UI4, [](VARIANT& v) { v.ulVal = 0xFFFFFFFFu; }), "int 4294967295"},
        {"uint", Scalar(VT_UINT, [](VARIANT& v) { v.uintVal = 0x80000000u; }), "int 2147483648"},
        {"ui8 small", Scalar(VT_UI8, [](VARIANT& v) { v.ullVal = 5; }), "int 5"},
        {"ui8 above the signed range", Scalar(VT_UI8, [](VARIANT& v) { v.ullVal = ~0ULL; }),
         "float 1.8446744073709552e+19"},
        {"r4", Scalar(VT_R4, [](VARIANT& v) { v.fltVal = 1.5f; }), "float 1.5"},
        {"cy", Scalar(VT_CY, [](VARIANT& v) { v.cyVal.int64 = 12345; }), "float 1.2344999999999999"},
        {"decimal", Scalar(VT_DECIMAL, [](VARIANT& v) { VarDecFromR8(2.25, &v.decVal); v.vt = VT_DECIMAL; }),
         "float 2.25"},
        {"date 0", Scalar(VT_DATE, [](VARIANT& v) { v.date = 0.0; }), "float -2209161600000"},
        {"null bstr", Scalar(VT_BSTR, [](VARIANT& v) { v.bstrVal = nullptr; }), "''"},
        {"bool", Scalar(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }), "true"},
        {"null dispatch", Scalar(VT_DISPATCH, [](VARIANT& v) { v.pdispVal = nullptr; }), "undefined"},
        {"null unknown", Scalar(VT_UNKNOWN, [](VARIANT& v) { v.punkVal = nullptr; }), "undefined"},
        {"dispatch", Variant(dictionary), "ActiveXObject"},
        {"unknown with IDispatch", Scalar(VT_UNKNOWN, [&](VARIANT& v) {
             v.punkVal = dictionary.get().pdispVal;
             v.punkVal->AddRef();
         }), "ActiveXObject"},
        {"unknown without IDispatch", Scalar(VT_UNKNOWN, [&](VARIANT& v) {
             v.punkVal = context;
             context->AddRef();
         }), "undefined"},
        {"by reference i4", Scalar(VT_BYREF | VT_I4, [](VARIANT& v) { v.plVal = &referencedInteger; }), "int -7"},
        {"by reference bstr", Scalar(VT_BYREF | VT_BSTR, [](VARIANT& v) { v.pbstrVal = &referencedText; }),
         "'by reference'"},
        {"by reference variant", Scalar(VT_BYREF | VT_VARIANT, [](VARIANT& v) { v.pvarVal = &referencedVariant; }),
         "float 0.5"},
        {"record", Scalar(VT_RECORD, [](VARIANT& v) { v.pvRecord = nullptr; v.pRecInfo = nullptr; }), "undefined"},
        // Element k is the SAFEARRAY's element at its lower bound + k.
        {"i4 array from 5", ArrayVariant(VT_I4, {{3, 5}}, [](SAFEARRAY* a) {
             for (LONG i = 5; i < 8; ++i) {
                 LONG value = i * 10;
                 SafeArrayPutElement(a, &i, &value);
             }
         }), "[int 50, int 60, int 70]"},
        {"variant array", ArrayVariant(VT_VARIANT, {{2, 0}}, [](SAFEARRAY* a) {
             LONG at = 1;
             Variant text(L"x");
             SafeArrayPutElement(a, &at, const_cast<VARIANT*>(&text.get()));
         }), "[undefined, 'x']"},
        {"empty array", ArrayVariant(VT_VARIANT, {{0, 0}}), "[]"},
        // Two dimensions: the first outside, each from its own lower bound.
        {"2-d i4 array", ArrayVariant(VT_I4, {{2, 1}, {3, -1}}, [](SAFEARRAY* a) {
             for (LONG i = 1; i <= 2; ++i) {
                 for (LONG j = -1; j <= 1; ++j) {
                     LONG at[2] = {i, j};
                     LONG value = 10 * i + j;
                     SafeArrayPutElement(a, at, &value);
                 }
             }
         }), "[[int 9, int 10, int 11], [int 19, int 20, int 21]]"},
        {"3-d array", ArrayVariant(VT_I4, {{1, 0}, {1, 0}, {1, 0}}), "undefined"},
        {"ui1 array from 3", ArrayVariant(VT_UI1, {{3, 3}}, [](SAFEARRAY* a) {
             for (LONG i = 3; i < 6; ++i) {
                 unsigned char value = static_cast<unsigned char>(i == 5 ? 255 : i);
                 SafeArrayPutElement(a, &i, &value);
             }
         }), "stream (3, 4, 255)"},
        {"bstr array", ArrayVariant(VT_BSTR, {{2, 0}}, [](SAFEARRAY* a) {
             for (LONG i = 0; i < 2; ++i) {
                 BSTR text = SysAllocString(i == 0 ? L"one" : L"two");
                 SafeArrayPutElement(a, &i, text);
                 SysFreeString(text);
             }
         }), "['one', 'two']"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeValue(VariantToValue(*engine, c.variant.get())), c.value) << c.name;
    }
    // An array by reference is read through its reference.
    {
        Variant array = ArrayVariant(VT_BSTR, {{0, 0}});
        SAFEARRAY* held = array.get().parray;
        Variant reference = Scalar(VT_BYREF | VT_ARRAY | VT_BSTR, [&](VARIANT& v) { v.pparray = &held; });
        EXPECT_EQ(DescribeValue(VariantToValue(*engine, reference.get())), "[]");
        const_cast<VARIANT&>(reference.get()).vt = VT_EMPTY;  // the reference owns nothing
    }
    context->Release();
}

} // namespace
} // namespace lumox
