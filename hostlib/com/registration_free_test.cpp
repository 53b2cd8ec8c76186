// ActiveXObject.addObjectInfo under Wine, with a copy of a test server whose identifiers nothing
// registers: the recorded name creates the object from the DLL's own class factory, the DLL's
// failing LoadRegTypeLib of the recorded library finds the library in the DLL's file, and the
// DLL is freed with the engine.
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace lumox {
namespace {

// The identifiers of lx-test-unregistered.dll (its type library's source).
constexpr const char* kClassId = "{a65f9858-3cdf-4e06-bede-ff4551175e2b}";
constexpr const char* kLibraryId = "{a447da15-e91a-402d-b175-a6916151ee5a}";

class RegistrationFreeTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        HostClassTest::SetUp();
        copy = PathOf("renamed-object.dll");
        std::filesystem::copy_file(LUMOX_UNREGISTERED_TEST_SERVER, copy);
        Global("dll") = Str(copy);
        Global("clsid") = Str(kClassId);
        Global("libid") = Str(kLibraryId);
    }
    void TearDown() override {
        HostClassTest::TearDown();
        EXPECT_EQ(GetModuleHandleA(copy.c_str()), nullptr) << "the DLL goes with the engine";
    }

    std::string Trace(const std::string& script) {
        const testing::ScriptOutcome outcome = RunScript(script);
        return outcome.ran ? outcome.trace : outcome.trace + "|failed: " + outcome.error;
    }

    std::string copy;
};

TEST_F(RegistrationFreeTest, TheRecordedNameCreatesTheObjectWithoutRegistration) {
    EXPECT_EQ(Trace("ActiveXObject.onError = function() {};"
                    "trace(ActiveXObject('Renamed.Thing') === null);"),
              "Invalid class string (0x800401F3)\ntrue");
    // The DLL as the test loads it: its own LoadRegTypeLib fails before it is recorded.
    HMODULE module = LoadLibraryA(copy.c_str());
    ASSERT_NE(module, nullptr);
    using Probe = HRESULT(WINAPI*)();
    const auto loadRegistered =
        reinterpret_cast<Probe>(reinterpret_cast<void*>(GetProcAddress(module, "LxLoadRegisteredTypeLibrary")));
    ASSERT_NE(loadRegistered, nullptr);
    EXPECT_FALSE(SUCCEEDED(loadRegistered()));

    EXPECT_EQ(Trace("trace(ActiveXObject.addObjectInfo(dll, 'Renamed.Thing', clsid, libid));"
                    "var o = new ActiveXObject('renamed.thing');"
                    "trace(o.AddInts(20, 22));"
                    "o.Fired = function(n, s) { trace('fired ' + n + ' ' + s); }; o.Fire(3, 'three');"),
              "true\n42\nfired 3 three");
    EXPECT_EQ(loadRegistered(), S_OK) << "the redirected import finds the library in the DLL's file";

    // Recorded again under another name: the same DLL, one more entry.
    EXPECT_EQ(Trace("trace(ActiveXObject.addObjectInfo(dll, 'Second.Name', clsid, libid));"
                    "trace(new ActiveXObject('Second.Name').AddInts(1, 2));"),
              "true\n3");
    EXPECT_EQ(loadRegistered(), S_OK);
    FreeLibrary(module);
}

TEST_F(RegistrationFreeTest, BadEntriesAreNotRecorded) {
    const struct {
        const char* arguments;
    } cases[] = {
        {"'no such file.dll', 'Bad.One', clsid, libid"},
        {"dll, 'Bad.One', 'not a class id', libid"},
        {"dll, 'Bad.One', clsid, '{1234}'"},
        {"dll, 'Bad.One', clsid"},
        {"dll"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trace(std::string("trace(ActiveXObject.addObjectInfo(") + c.arguments + "));"), "false")
            << c.arguments;
    }
    EXPECT_EQ(Trace("ActiveXObject.onError = function() {}; trace(ActiveXObject('Bad.One') === null);"),
              "Invalid class string (0x800401F3)\ntrue");
}

} // namespace
} // namespace lumox
