// ActiveXObject events and property notifications, in-process under Wine with the project's test
// server: script handlers through the server's connection points (arguments, `this`, an
// out-parameter written back), the advise retry when a point takes one sink only, the
// property-notify sink (changes reported, edits refused), and what a server that still fires
// reaches once the object is destroyed or collected.
#include "engine/heap/heap.h"
#include "framework/activex/event_sink.h"
#include "framework/com/com_ptr.h"
#include "hostlib/testing/host_class_test.h"

#include <objbase.h>
#include <ocidl.h>

#include <cstdint>
#include <string>

namespace lumox {
namespace {

using framework::ComPtr;

// The test server's source interface (LxTestEvents in its type library).
constexpr IID kServerEvents = {0x8e2a6c1d, 0x3f57, 0x4b09, {0x9c, 0x84, 0xd0, 0x6a, 0x5e, 0x7b, 0x21, 0xf3}};

class EventSinkTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        HostClassTest::SetUp();
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID(L"LxTest.Server", &clsid), S_OK) << "the session registers the server";
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, server.putVoid()), S_OK);
        // Scripts wrap the test's own object: `new ActiveXObject(raw)`.
        Global("raw") = Value::Integer(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(server.get())));
    }

    void TearDown() override {
        server.reset();  // while COM, which the context's ActiveXObject class started, is still up
        HostClassTest::TearDown();
    }

    std::string Trace(const std::string& script) {
        const testing::ScriptOutcome outcome = RunScript(script);
        return outcome.ran ? outcome.trace : outcome.trace + "|failed: " + outcome.error;
    }

    // A member of the server called from outside the script.
    HRESULT Invoke(const wchar_t* name, WORD flags, std::initializer_list<framework::Variant> reversed,
                   VARIANT* result = nullptr) {
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
        HRESULT hr = server->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
        if (FAILED(hr)) return hr;
        std::vector<VARIANT> arguments;
        for (const framework::Variant& v : reversed) arguments.push_back(v.get());
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
        if (flags == DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        return server->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params, result, nullptr, nullptr);
    }
    long Count(const wchar_t* name) {
        framework::Variant result;
        EXPECT_EQ(Invoke(name, DISPATCH_PROPERTYGET, {}, result.put()), S_OK);
        return result.toInt32().value_or(-1);
    }
    void FireFromOutside(long number) {
        EXPECT_EQ(Invoke(L"Fire", DISPATCH_METHOD, {framework::Variant(L"outside"), framework::Variant(number)}), S_OK);
    }

    ComPtr<IDispatch> server;
};

TEST_F(EventSinkTest, HandlersGetTheArgumentsInOrderAndThisAndWriteTheOutParameterBack) {
    EXPECT_EQ(Trace("var t = new ActiveXObject(raw);"
                    "t.Fired = function(n, s) { trace(n + ' ' + s + ' ' + (this === t)); };"
                    "t.Fire(7, 'seven');"
                    "t.Asked = function(box) { trace('asked ' + box.value); box.value = box.value + '!'; };"
                    "trace('answer ' + t.Ask('why'));"
                    "t.Asked = function(box) { box.value = 42; };"
                    "trace('answer ' + (t.Ask(1) + 1));"),
              "7 seven true\nasked why\nanswer why!\nanswer 43");
    EXPECT_EQ(Count(L"EventSinks"), 1);
}

TEST_F(EventSinkTest, AHandlerIsReplacedAndANameThatIsNoEventIsStoredAsAProperty) {
    EXPECT_EQ(Trace("var t = new ActiveXObject(raw);"
                    "t.Fired = function(n) { trace('first ' + n); };"
                    "t.fired = function(n, s, extra) { trace('second ' + n + ' ' + extra); };"  // any letter case
                    "t.Fire(1, 'one');"
                    "t.Level = function() {};"  // no event: a store of VT_EMPTY
                    "trace('Level ' + t.Level);"),
              "second 1 undefined\nLevel 0");
}

TEST_F(EventSinkTest, AFailingHandlerGoesToTheTraceAndTheNextEventStillFires) {
    const std::string trace = Trace("var t = new ActiveXObject(raw); var calls = 0;"
                                    "t.Fired = function(n) { calls++; if (n == 1) throw 'refused ' + n; };"
                                    "t.Fire(1, 'a'); t.Fire(2, 'b'); trace('calls ' + calls);");
    EXPECT_EQ(trace, "refused 1\ncalls 2");
}

TEST_F(EventSinkTest, TheRetryAdvisesThisObjectsSinkWhenThePointTakesOneSinkOnly) {
    ASSERT_EQ(Invoke(L"OneSink", DISPATCH_PROPERTYPUT, {framework::Variant(true)}), S_OK);
    int foreignCalls = 0;
    auto foreign = framework::EventSink::create(kServerEvents, [&](DISPID, std::vector<framework::Variant>&, VARIANT*) {
        ++foreignCalls;
        return S_OK;
    });
    auto container = server.as<IConnectionPointContainer>(IID_IConnectionPointContainer);
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(kServerEvents, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(foreign.get(), &cookie), S_OK);
    DWORD second = 0;
    ASSERT_NE(point->Advise(foreign.get(), &second), S_OK) << "the point takes one sink";

    EXPECT_EQ(Trace("var t = new ActiveXObject(raw);"
                    "t.Fired = function(n, s) { trace('arrived ' + n + ' ' + s); };"
                    "t.Fire(3, 'three');"),
              "arrived 3 three");
    EXPECT_EQ(foreignCalls, 0) << "the foreign sink made room";
    EXPECT_EQ(Count(L"EventSinks"), 1);
}

TEST_F(EventSinkTest, PropertyNotificationsReportChangesAndRefuseEdits) {
    EXPECT_EQ(Trace("var t = new ActiveXObject(raw);"
                    "t.OnPropertyChanged = function(id) { trace('changed ' + id + ' ' + (this === t)); };"
                    "trace(t.EnablePropertyNotify);"
                    "t.Level = 2;"  // notifications are off
                    "t.EnablePropertyNotify = true; trace(t.EnablePropertyNotify);"
                    "t.Level = 3; trace('Level ' + t.Level);"),
              "false\ntrue\nchanged 12 true\nLevel 3");
    EXPECT_EQ(Count(L"NotifySinks"), 1);

    // What OnPropertyWillChange answers decides the edit.
    const struct {
        const char* answer;
        bool refused;
    } cases[] = {{"false", true}, {"0", true}, {"true", false}, {"1", false}, {"undefined", false}, {"'no'", false},
                 {"0.0", false}};
    int level = 10;
    for (const auto& c : cases) {
        ++level;
        const std::string script = std::string("t.OnPropertyWillChange = function(id) { return ") + c.answer +
                                   "; }; var before = t.Level; t.Level = " + std::to_string(level) +
                                   "; trace(t.Level == before ? 'refused' : 'stored');";
        EXPECT_EQ(Trace(script), c.refused ? "refused" : "changed 12 true\nstored") << c.answer;
    }

    EXPECT_EQ(Trace("t.EnablePropertyNotify = false; trace(t.EnablePropertyNotify); t.Level = 99; trace(t.Level);"),
              "false\n99");
    EXPECT_EQ(Count(L"NotifySinks"), 0);
}

TEST_F(EventSinkTest, ADestroyedOrCollectedObjectLeavesTheServerNoSinkAndFiringReachesNothing) {
    // Destroyed by delete, and collected once no script value holds it.
    for (const char* drop : {"delete t;", "t = null;"}) {
        EXPECT_EQ(Trace(std::string("var t = new ActiveXObject(raw); t.EnablePropertyNotify = true;"
                                    "t.Fired = function() { trace('reached'); };"
                                    "t.OnPropertyChanged = function() { trace('reached'); };") +
                        drop),
                  "");
        Collect(*engine);
        EXPECT_EQ(Count(L"EventSinks"), 0) << drop;
        EXPECT_EQ(Count(L"NotifySinks"), 0) << drop;
        FireFromOutside(5);
        EXPECT_EQ(Invoke(L"Level", DISPATCH_PROPERTYPUT, {framework::Variant(4)}), S_OK);
        EXPECT_EQ(Trace("trace('after');"), "after") << drop;
    }
}

// A server that keeps a sink past Unadvise (held here through EnumConnections) and calls it
// then: the sink answers S_OK and reaches no handler, however many arguments it is given.
TEST_F(EventSinkTest, ASinkCalledAfterItsObjectWentAnswersSOkAndReachesNothing) {
    EXPECT_EQ(Trace("var t = new ActiveXObject(raw); t.Fired = function() { trace('reached'); };"), "");
    auto container = server.as<IConnectionPointContainer>(IID_IConnectionPointContainer);
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(kServerEvents, point.put()), S_OK);
    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(point->EnumConnections(connections.put()), S_OK);
    CONNECTDATA connection{};
    ASSERT_EQ(connections->Next(1, &connection, nullptr), S_OK);
    const auto kept = ComPtr<IUnknown>::attach(connection.pUnk).as<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(kept);

    EXPECT_EQ(Trace("delete t;"), "");
    EXPECT_EQ(Count(L"EventSinks"), 0);
    VARIANT arguments[20];
    for (VARIANT& argument : arguments) {
        VariantInit(&argument);
        argument.vt = VT_I4;
    }
    DISPPARAMS params{arguments, nullptr, 20, 0};
    EXPECT_EQ(kept->Invoke(1, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(Trace("trace('after');"), "after");
}

TEST_F(EventSinkTest, AHandlerThatDeletesItsObjectLeavesItCleanlyGone) {
    EXPECT_EQ(Trace("var t = new ActiveXObject(raw);"
                    "t.Fired = function(n) { trace('fired ' + n); delete t; };"
                    "t.Fire(1, 'a'); trace('returned');"),
              "fired 1\nreturned");
    EXPECT_EQ(Count(L"EventSinks"), 0);
    FireFromOutside(2);
    EXPECT_EQ(Trace("trace('still here');"), "still here");
}

} // namespace
} // namespace lumox
