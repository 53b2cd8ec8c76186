// The project's test server as the host sees it: the member table of its dual interface, read
// from its registered type library, and ActiveXObject.register/unregister on a second build of
// the server that only this test registers (its ProgID works between the two calls only).
#include "framework/com/com_ptr.h"
#include "hostlib/com/server_registration.h"
#include "hostlib/com/type_info_cache.h"
#include "hostlib/testing/host_class_test.h"

#include <objbase.h>

#include <algorithm>
#include <string>

namespace lumox {
namespace {

using framework::ComPtr;

class TestServerTest : public testing::HostClassTest {
protected:
    std::string Trace(const std::string& script) {
        const testing::ScriptOutcome outcome = RunScript(script);
        return outcome.ran ? outcome.trace : outcome.trace + "|failed: " + outcome.error;
    }
};

TEST_F(TestServerTest, TheServersTypeGivesEachMemberTheFormsItDeclares) {
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(L"LxTest.Server", &clsid), S_OK) << "the session registers the server";
    ComPtr<IDispatch> object;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.putVoid()), S_OK);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(object->GetTypeInfo(0, LOCALE_SYSTEM_DEFAULT, info.put()), S_OK);
    TypeInfoCache cache;
    const MemberTable* table = cache.tableOf(info.get());
    ASSERT_NE(table, nullptr) << "a type of a registered type library is cached";
    const struct {
        const char16_t* name;
        bool call, put, putReference;
    } cases[] = {
        {u"bracket", true, false, false},
        {u"WHEN", true, true, false},
        {u"AddInts", true, false, false},
        {u"Label", true, false, false},
        {u"Target", false, false, true},  // put by reference only
        {u"QueryInterface", true, false, false},  // listed; the call refuses it as restricted
    };
    for (const auto& c : cases) {
        const TypeMember* member = table->find(c.name);
        ASSERT_NE(member, nullptr);
        const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(member->callIndex >= 0, c.call) << name;
        EXPECT_EQ(member->putIndex >= 0, c.put) << name;
        EXPECT_EQ(member->putReferenceIndex >= 0, c.putReference) << name;
    }
    // The [in, out] BSTR* is the one out-parameter of Bracket.
    EXPECT_EQ(table->find(u"Bracket")->outCount, 1u);
    EXPECT_EQ(table->find(u"Bracket")->outPositions[0], 0);
}

TEST_F(TestServerTest, RegisterMakesTheSecondServerCreatableByProgIdAndUnregisterUndoesIt) {
    std::string dll = std::string("Z:") + LUMOX_SECOND_TEST_SERVER;
    std::replace(dll.begin(), dll.end(), '/', '\\');
    Global("dll") = Str(dll);
    // Whatever the outcome, the prefix is left without the second server.
    struct Unregistered {
        std::string dll;
        ~Unregistered() { CallServerEntry(dll, ServerEntry::Unregister); }
    } unregistered{dll};
    const std::string create =
        "var made = ActiveXObject('LxTest.Second'); trace(made === null ? 'null' : made.AddInts(20, 22));";
    EXPECT_EQ(Trace("ActiveXObject.onError = function() {};" + create), "Invalid class string (0x800401F3)\nnull")
        << "the session never registers the second server";
    EXPECT_EQ(Trace("trace(ActiveXObject.register(dll));" + create), "true\n42");
    EXPECT_EQ(Trace("trace(ActiveXObject.unregister(dll));" + create),
              "true\nInvalid class string (0x800401F3)\nnull");
    EXPECT_EQ(Trace("trace(ActiveXObject.register('no such file.dll'));"), "false");
}

} // namespace
} // namespace lumox
