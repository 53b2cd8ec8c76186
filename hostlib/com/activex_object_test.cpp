// ActiveXObject in-process: creation by name and by pointer, late-bound calls, reads and stores
// as the object sees them (flags, locale, argument order, named arguments, by-reference
// arguments), the error road (trace, onError, error buffer) and the lifetime of the reference.
// A small recording object of the test's own shows what reaches IDispatch; Wine's scrrun objects
// show the same on real servers.
#include "engine/binding/native_handle.h"
#include "engine/heap/heap.h"
#include "framework/com/com_ptr.h"
#include "hostlib/com/activex_object_class.h"
#include "hostlib/com/testing/variant_text.h"
#include "hostlib/testing/host_class_test.h"

#include <string>
#include <vector>

namespace lumox {
namespace {

// An automation object that writes down every Invoke and answers by member:
// Describe(args...) gives the call as text; Double(ref) doubles what its by-reference argument
// holds; Fail leaves a text in the result and fails (scrrun leaves a null VT_DISPATCH); Raise raises an
// exception filled in late; Value is a property; Self returns the object; Day0 a VT_DATE of 0.
class RecordingObject : public IDispatch {
public:
    std::vector<std::string> calls;

    ULONG references() {
        AddRef();
        return Release();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the test's stack
    // With type information: Typed(I4, BSTR, BOOL) is a method, Items a property without
    // parameters that gives the object itself, Item(VARIANT) a method.
    void describeMembers() {
        static PARAMDATA typedParameters[] = {
            {const_cast<OLECHAR*>(L"number"), VT_I4},
            {const_cast<OLECHAR*>(L"text"), VT_BSTR},
            {const_cast<OLECHAR*>(L"flag"), VT_BOOL},
        };
        static PARAMDATA itemParameter{const_cast<OLECHAR*>(L"index"), VT_VARIANT};
        static METHODDATA methods[] = {
            {const_cast<OLECHAR*>(L"Typed"), typedParameters, 8, 7, CC_STDCALL, 3, DISPATCH_METHOD, VT_BSTR},
            {const_cast<OLECHAR*>(L"Items"), nullptr, 9, 8, CC_STDCALL, 0, DISPATCH_PROPERTYGET, VT_DISPATCH},
            {const_cast<OLECHAR*>(L"Item"), &itemParameter, 10, 9, CC_STDCALL, 1, DISPATCH_METHOD, VT_BSTR},
        };
        static INTERFACEDATA data{methods, 3};
        // The made type describes a class; its one interface holds the members.
        framework::ComPtr<ITypeInfo> made;
        HREFTYPE implemented = 0;
        if (SUCCEEDED(CreateDispTypeInfo(&data, LOCALE_SYSTEM_DEFAULT, made.put())) &&
            SUCCEEDED(made->GetRefTypeOfImplType(0, &implemented))) {
            made->GetRefTypeInfo(implemented, typeInfo.put());
        }
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = typeInfo ? 1 : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        *info = typeInfo.get();
        if (*info == nullptr) return E_NOTIMPL;
        (*info)->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        static const wchar_t* const kNames[] = {L"Describe", L"Double", L"Fail",  L"Raise", L"Value",
                                                L"Self",     L"Day0",   L"Typed", L"Items", L"Item"};
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        for (DISPID id = 0; id < 10; ++id) {
            if (_wcsicmp(names[0], kNames[id]) == 0) {
                ids[0] = id + 1;
                return S_OK;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override {
        std::string call = "id " + std::to_string(id) + " flags " + std::to_string(flags) +
                           (locale == LOCALE_SYSTEM_DEFAULT ? "" : " other locale") + " (";
        for (UINT i = params->cArgs; i-- > 0;) {  // script order
            call += testing::DescribeVariant(params->rgvarg[i]) + (i > 0 ? ", " : "");
        }
        call += ")";
        if (params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT) call += " named put";
        if (result == nullptr) call += " no result";
        calls.push_back(call);
        switch (id) {
        case 1: return Answer(result, call);
        case 2:
            if (params->cArgs != 1 || params->rgvarg[0].vt != (VT_BYREF | VT_VARIANT)) return DISP_E_TYPEMISMATCH;
            if (params->rgvarg[0].pvarVal->vt == VT_I4) params->rgvarg[0].pvarVal->lVal *= 2;
            return S_OK;
        case 3:
            if (result != nullptr) {
                result->vt = VT_BSTR;
                result->bstrVal = SysAllocString(L"half made");
            }
            return E_NOTIMPL;
        case 4:
            exception->bstrSource = SysAllocString(L"Recorder");
            exception->pfnDeferredFillIn = FillIn;
            return DISP_E_EXCEPTION;
        case 5:
            if (flags & DISPATCH_PROPERTYPUT) return VariantCopy(&value_, &params->rgvarg[0]);
            return result != nullptr ? VariantCopy(result, &value_) : S_OK;
        case 6:
            result->vt = VT_DISPATCH;
            result->pdispVal = this;
            AddRef();
            return S_OK;
        case 7:
            result->vt = VT_DATE;
            result->date = 0.0;
            return S_OK;
        case 8:
        case 10: return Answer(result, call);
        case 9:
            result->vt = VT_DISPATCH;
            result->pdispVal = this;
            AddRef();
            return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

    ~RecordingObject() { VariantClear(&value_); }

    framework::ComPtr<ITypeInfo> typeInfo;

private:
    static HRESULT STDAPICALLTYPE FillIn(EXCEPINFO* info) {
        info->bstrDescription = SysAllocString(L"raised on purpose");
        info->bstrHelpFile = SysAllocString(L"recorder.chm");
        return S_OK;
    }
    static HRESULT Answer(VARIANT* result, const std::string& text) {
        if (result == nullptr) return S_OK;
        const std::wstring wide(text.begin(), text.end());
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(wide.c_str());
        return S_OK;
    }

    ULONG references_ = 1;
    VARIANT value_{};
};

class ActiveXObjectTest : public testing::HostClassTest {
protected:
    void TearDown() override {
        HostClassTest::TearDown();  // every wrapper is released with the engine
        EXPECT_EQ(recorder.references(), 1u);
    }

    // Runs the script and gives its trace, or its error when it did not run to its end.
    std::string Trace(const std::string& script) {
        const testing::ScriptOutcome outcome = RunScript(script);
        return outcome.ran ? outcome.trace : outcome.trace + "|failed: " + outcome.error;
    }

    RecordingObject recorder;
};

TEST_F(ActiveXObjectTest, CallsReadsAndStoresReachTheObjectAsLateBoundInvokes) {
    Global("fake") = WrapDispatch(*engine, &recorder);
    const struct {
        const char* script;
        const char* trace;
        const char* seen;  // what the object was called with
    } cases[] = {
        // A call may reach a property member too; the arguments arrive last first, in script order.
        {"trace(typeof fake.Describe(1, 'a', 2.5));", "string", "id 1 flags 3 (i4 1, bstr 'a', r8 2.5)"},
        {"var v = fake.describe;", "", "id 1 flags 2 ()"},
        {"fake.Value = [1, 'x'];", "", "id 5 flags 4 (array variant (i4 1, bstr 'x')) named put no result"},
        {"trace(fake.Value[1]);", "x", "id 5 flags 2 ()"},
        // A function stored in a property goes as nothing at all.
        {"fake.Value = function() {};", "", "id 5 flags 4 (empty) named put no result"},
        {"fake.setProperty('Value', 'i', 7);", "", "id 5 flags 4 (bstr 'i', i4 7) named put no result"},
        // A script object is passed by reference: its value goes in and what the object leaves comes back.
        {"var box = {value: 21}; fake.Double(box); trace(box.value);", "42", "id 2 flags 3 (ref i4 21)"},
        // obj[k] asks the object's Item, with the key as its one argument.
        {"trace(fake.Self()['k']);", "id 10 flags 3 (bstr 'k')", "id 6 flags 3 ()"},
        {"trace(fake.Day0() == -2209161600000);", "true", "id 7 flags 3 ()"},
        {"trace(fake.GetTypeInfoCount(), ' ', fake, ' ', fake.Self());", "0 [object ActiveXObject] [object ActiveXObject]",
         "id 6 flags 3 ()"},
        // Without type information it is no collection to enumerate, and it is not called.
        {"trace(new Enumerator(fake) === null);", "true", ""},
    };
    for (const auto& c : cases) {
        recorder.calls.clear();
        EXPECT_EQ(Trace(c.script), c.trace) << c.script;
        EXPECT_EQ(recorder.calls.empty() ? "" : recorder.calls.front(), c.seen) << c.script;
    }
}

TEST_F(ActiveXObjectTest, MembersTheTypeInformationListsAreCalledAsDeclared) {
    recorder.describeMembers();
    ASSERT_TRUE(recorder.typeInfo);
    Global("fake") = WrapDispatch(*engine, &recorder);
    const struct {
        const char* script;
        const char* seen;  // every call the object saw, joined with " | "
    } cases[] = {
        // Each argument takes its declared type: integers truncated, any value as text, truthiness.
        {"fake.Typed(2.7, 15, 'yes');", "id 8 flags 1 (i4 2, bstr '15', bool true)"},
        {"fake.Typed('12', [1], 0);", "id 8 flags 1 (i4 12, bstr '1', bool false)"},
        // Arguments not given pass as missing; those beyond the declaration are left out.
        {"fake.Typed(1);", "id 8 flags 1 (i4 1, error 0x80020004, error 0x80020004)"},
        {"fake.Typed(1, 'a', true, 'extra');", "id 8 flags 1 (i4 1, bstr 'a', bool true)"},
        // A property without parameters, called with one integer, indexes what it gives.
        {"fake.Items(3);", "id 9 flags 2 () | id 10 flags 3 (i4 3)"},
        // Names the type information does not list are still called late-bound.
        {"fake.Describe(1);", "id 1 flags 3 (i4 1)"},
    };
    for (const auto& c : cases) {
        recorder.calls.clear();
        const testing::ScriptOutcome outcome = RunScript(c.script);
        EXPECT_TRUE(outcome.ran) << c.script << ": " << outcome.error;
        std::string seen;
        for (const std::string& call : recorder.calls) seen += (seen.empty() ? "" : " | ") + call;
        EXPECT_EQ(seen, c.seen) << c.script;
    }
    Global("fake") = Value::Undefined();
    DestroyContext(context);  // the type information is released with the engine's cache
    context = nullptr;
    recorder.typeInfo.reset();
}

TEST_F(ActiveXObjectTest, FailuresGoToTheTraceToOnErrorAndToTheErrorBuffer) {
    Global("fake") = WrapDispatch(*engine, &recorder);
    const struct {
        const char* script;
        const char* trace;
    } cases[] = {
        // The failed call's half-made result is dropped: the member answers undefined.
        {"ActiveXObject.onError = function(text) { trace('handler: ' + text); };"
         "trace(typeof fake.Fail());",
         "Not implemented.\nhandler: Not implemented.\nundefined"},
        {"trace(fake.Raise());",
         "Recorder:raised on purpose. See also: recorder.chm.\nhandler: Recorder:raised on purpose. See also: "
         "recorder.chm.\nundefined"},
        {"fake.Missing = 1;", "Unknown name (0x80020006)\nhandler: Unknown name (0x80020006)"},
        {"fake.setProperty();", "setProperty needs the property's name\nhandler: setProperty needs the property's name"},
        // The handler is class-wide: set through an instance, read through the class.
        {"fake.onError = function(text) { trace('via instance'); };"
         "trace(typeof ActiveXObject.onError); fake.Fail();",
         "function\nNot implemented.\nvia instance"},
        // A handler's own error, and its failing calls, reach only the trace.
        {"ActiveXObject.onError = function(text) { fake.Fail(); throw 'oops'; };"
         "fake.Fail(); trace('still running');",
         "Not implemented.\nNot implemented.\noops\nstill running"},
        {"ActiveXObject.onError = 5; trace(typeof ActiveXObject.onError); fake.Fail();", "undefined\nNot implemented."},
    };
    for (const auto& c : cases) EXPECT_EQ(Trace(c.script), c.trace) << c.script;
    // The text is left in the error buffer after the handler ran.
    RunScript("ActiveXObject.onError = function(t) { trace(t); }; fake.Raise(); ");
    EXPECT_STREQ(engine->errorBuffer, "Recorder:raised on purpose. See also: recorder.chm.");
    // The class keeps its handler through collections, though no script variable holds it.
    RunScript("ActiveXObject.onError = function(t) { trace('kept: ' + t); };");
    Collect(*engine);
    EXPECT_EQ(Trace("fake.Fail();"), "Not implemented.\nkept: Not implemented.");
}

TEST_F(ActiveXObjectTest, ComIsStartedForTheEngineAndEndedWithIt) {
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);  // the engine's registration started it
    CoUninitialize();
    DestroyContext(context);
    context = nullptr;
    EXPECT_EQ(CoInitialize(nullptr), S_OK);  // and its class record ended it again
    CoUninitialize();
}

TEST_F(ActiveXObjectTest, AnInterfacePointerIsWrappedWithAReferenceOfItsOwn) {
    const auto pointer = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&recorder));
    Global("pointer") = Value::Integer(pointer);
    EXPECT_EQ(Trace("var p = new ActiveXObject(pointer); trace(p.Describe());"), "id 1 flags 3 ()");
    EXPECT_EQ(recorder.references(), 2u);  // the caller's, and the one QueryInterface gave
    DestroyInstance(Global("p").as.native);
    DestroyInstance(Global("p").as.native);  // a second destroy releases nothing more
    EXPECT_EQ(recorder.references(), 1u);
    // Numbers that are no interface pointer, and values that are neither a name nor a number.
    const char* refused[] = {"0", "4294967296", "12345", "-1", "2.5", "null", "[]", ""};
    for (const char* argument : refused) {
        EXPECT_EQ(Trace(std::string("trace(ActiveXObject(") + argument + ") === null);"), "true") << argument;
    }
}

TEST_F(ActiveXObjectTest, WineObjectsAreMadeByProgIdClassIdTextAndMoniker) {
    const struct {
        const char* script;
        const char* trace;
    } cases[] = {
        {"var d = new ActiveXObject('Scripting.Dictionary'); d.Add('a', 1); d.Add('b', 'two');"
         "trace(d.Count, ' ', d.Item('b'), ' ', d['a'], ' ', d.Exists('a'), ' ', d.Exists('z'), ' ', d.Keys().length);",
         "2 two 1 true false 2"},
        {"var d = ActiveXObject('Scripting.Dictionary'); trace(d.CompareMode); d.CompareMode = 1; trace(d.CompareMode);",
         "0\n1"},
        {"var d = new ActiveXObject('new:{EE09B103-97E0-11CF-978F-00A02463E06F}'); d.Add('k', 5); trace(d.Item('k'));",
         "5"},
        {"trace(new ActiveXObject('{00000000-0000-0000-0000-0000000000AB}') === null);",
         "Class not registered (0x80040154)\ntrue"},
    };
    for (const auto& c : cases) EXPECT_EQ(Trace(c.script), c.trace) << c.script;
    const testing::ScriptOutcome missing = RunScript("trace(new ActiveXObject('No.Such.Thing') === null);");
    ASSERT_TRUE(missing.ran);
    EXPECT_NE(missing.trace.find("\ntrue"), std::string::npos) << missing.trace;
    EXPECT_GT(std::string(engine->errorBuffer).size(), 0u);
    EXPECT_EQ(missing.trace.substr(0, missing.trace.find('\n')), engine->errorBuffer);
}

} // namespace
} // namespace lumox
