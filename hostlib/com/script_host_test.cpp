// ScriptHost against Wine's own script engines (JScript and VBScript): opening by language name,
// code run and called through the global object, the texts of reported errors, script files
// (read-only, byte-order marks, files that cannot be read), the "Scripter" item, two engines at
// once, and a site outliving its host.
#include "framework/com/com_ptr.h"
#include "hostlib/com/activex_object_class.h"
#include "hostlib/com/script_file_text.h"
#include "hostlib/com/script_host_site.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lumox {
namespace {

class ScriptHostTest : public testing::HostClassTest {
protected:
    void Write(std::string_view name, std::string_view bytes) {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    std::string Quoted(std::string_view name) {
        std::string path = PathOf(name);
        std::string quoted;
        for (char ch : path) quoted += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        return '"' + quoted + '"';
    }
};

struct Language {
    const char* name;
    const char* addFunction;  // defines add(a, b) and a global `who`
    const char* syntaxError;  // on the second line
    std::vector<const char*> errorParts;  // what Wine fills in the formatted text
};

const Language kLanguages[] = {
    {"JScript", "var who = 'jscript';\nfunction add(a, b) { return a + b; }", "var x = 1;\nvar = ;",
     {"Syntax error\nSrc: Microsoft JScript compilation error\nLine:2 ", " Scode:800a03ea"}},
    {"VBScript", "Dim who\nwho = \"vbscript\"\nFunction add(a, b)\n add = a + b\nEnd Function",
     "Dim x\nx = = 1", {"\nSrc: Microsoft VBScript compilation error\nLine:2 ", " Scode:"}},
};

TEST_F(ScriptHostTest, EachEngineRunsCodeAndAnswersThroughItsGlobalObject) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        Global("code") = Str(language.addFunction);
        const auto outcome = RunScript(std::string("var h = new ScriptHost();\n") + "var opened = h.open('" +
                                       language.name + "');\n" +
                                       "var ran = h.runScript(code);\n"
                                       "var g = h.getScriptObject();\n"
                                       "'' + opened + ' ' + ran + ' ' + g.add(20, 22) + ' ' + g.who + ' ' + h;");
        ASSERT_TRUE(outcome.ran) << outcome.error;
        EXPECT_EQ(outcome.last, std::string("true true 42 ") + (language.name[0] == 'J' ? "jscript" : "vbscript") +
                                    " [object ScriptHost]");
        EXPECT_EQ(outcome.trace, "");
    }
}

TEST_F(ScriptHostTest, ASyntaxErrorIsFalseAndItsFormattedTextIsTraced) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        Global("code") = Str(language.syntaxError);
        const auto outcome = RunScript(std::string("var h = ScriptHost(); h.open('") + language.name +
                                       "');\nvar ran = h.runScript(code);\n'' + ran;");
        ASSERT_TRUE(outcome.ran) << outcome.error;
        EXPECT_EQ(outcome.last, "false");
        for (const char* part : language.errorParts) EXPECT_NE(outcome.trace.find(part), std::string::npos) << part;
        EXPECT_EQ(outcome.trace.find("(null)"), std::string::npos);
        // The text is in the error buffer too, for a script that asks.
        EXPECT_NE(std::string(engine->errorBuffer).find(language.errorParts[0]), std::string::npos) << engine->errorBuffer;
    }
}

TEST_F(ScriptHostTest, RuntimeErrorsAndFailuresOfTheHostAreFalseWithATextAndNeverNull) {
    struct Case {
        const char* script;
        const char* part;  // of the trace
    };
    const Case cases[] = {
        {"var h = new ScriptHost(); h.open('JScript'); h.runScript('var a = 1;\\nnull.foo();');",
         "Object expected\nSrc: Microsoft JScript runtime error\nLine:"},
        {"var h = new ScriptHost(); h.open('JScript'); h.runScript(\"throw new Error('mine');\");", "mine\nSrc: \nLine:"},
        {"var h = new ScriptHost(); h.open('VBScript'); h.runScript('Dim y\\ny = 1 / 0');", "\nSrc: \nLine:2 "},
        // A failed creation through "Scripter" is the script's error, with the system's text.
        {"var h = new ScriptHost(); h.open('JScript'); h.runScript(\"Scripter.HostCreateObject('No.Such.Thing');\");",
         "Invalid class string"},
        {"var h = new ScriptHost(); h.open('No.Such.Engine');", "No script engine \"No.Such.Engine\""},
        {"var h = new ScriptHost(); h.open('No.Such.Engine'); h.runScript('1');", "No script engine is open"},
        {"var h = new ScriptHost(); h.runScript('1');", "No script engine is open"},
        {"var h = new ScriptHost(); h.open('JScript'); h.close(); h.runScript('1');", "No script engine is open"},
        {"var h = new ScriptHost(); h.open('JScript'); h.runScript(5);", "runScript needs the script's text"},
        {"var h = new ScriptHost(); h.open(7);", "open needs the language's name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto outcome = RunScript(c.script);
        ASSERT_TRUE(outcome.ran) << outcome.error;
        EXPECT_EQ(outcome.last, "false");
        EXPECT_NE(outcome.trace.find(c.part), std::string::npos) << outcome.trace;
        EXPECT_EQ(outcome.trace.find("(null)"), std::string::npos);
    }
}

TEST_F(ScriptHostTest, OpenReplacesTheEngineAndCloseIsTrueWhenNothingIsOpen) {
    const auto outcome = RunScript(
        "var h = new ScriptHost();\n"
        "var first = h.close();\n"
        "h.open('JScript'); h.runScript('var who = 1;');\n"
        "var old = h.getScriptObject();\n"
        "h.open('VBScript'); h.runScript('Dim who\\nwho = 2');\n"
        "var now = h.getScriptObject().who;\n"
        // The first engine's object no longer reaches an engine: its read fails, undefined.
        "var stale = old.who;\n"
        "var closed = h.close();\n"
        "'' + first + ' ' + now + ' ' + stale + ' ' + closed + ' ' + h.getScriptObject() + ' ' + h.close();");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "true 2 undefined true undefined true");
}

TEST_F(ScriptHostTest, GetScriptObjectOfAnUnknownItemIsUndefined) {
    const auto outcome = RunScript("var h = new ScriptHost(); h.open('JScript'); '' + h.getScriptObject('Nope');");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "undefined");
    EXPECT_NE(outcome.trace, "");
}

TEST_F(ScriptHostTest, ScripterCreatesAutomationObjectsForTheEngine) {
    const auto outcome = RunScript(
        "var h = new ScriptHost(); h.open('JScript');\n"
        "var ran = h.runScript(\"var d = Scripter.HostCreateObject('Scripting.Dictionary'); d.Add('k', 40);"
        " function item() { return d.Item('k') + 2; }\");\n"
        "var v = new ScriptHost(); v.open('VBScript');\n"
        "var vbRan = v.runScript(\"Set f = Scripter.HostCreateObject(\\\"Scripting.FileSystemObject\\\")\\n"
        "Function exists(p)\\n exists = f.FolderExists(p)\\nEnd Function\");\n"
        "'' + ran + ' ' + h.getScriptObject().item() + ' ' + vbRan + ' ' + v.getScriptObject().exists(workFolder);");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "true 42 true true") << outcome.trace;
}

// Both global objects answer the same type GUID without a type library; each call must still
// reach its own engine's functions.
TEST_F(ScriptHostTest, TwoEnginesKeepTheirOwnGlobals) {
    const auto outcome = RunScript(
        "var j = new ScriptHost(); j.open('JScript');\n"
        "j.runScript('var name = \"js\"; function twice(x) { return x * 2; } function which() { return name; }');\n"
        "var v = new ScriptHost(); v.open('VBScript');\n"
        "v.runScript('Dim name\\nname = \"vb\"\\nFunction thrice(x)\\n thrice = x * 3\\nEnd Function\\n"
        "Function which()\\n which = name\\nEnd Function');\n"
        "var gj = j.getScriptObject(); var gv = v.getScriptObject(); var seen = '';\n"
        "for (var i = 1; i <= 3; i++) {\n"
        "  seen += gj.which() + gv.which() + gj.twice(i) + gv.thrice(i) + gj.name + gv.name + ' ';\n"
        "}\n"
        "seen + typeof gj.thrice + ' ' + typeof gv.twice;");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "jsvb23jsvb jsvb46jsvb jsvb69jsvb undefined undefined");
}

TEST_F(ScriptHostTest, ScriptFilesRunReadOnlyAndWithByteOrderMarks) {
    Write("plain.js", "var got = 'plain \xE9';");  // ANSI: e acute in the Western code page
    Write("utf8.js", "\xEF\xBB\xBFvar got = 'utf8 \xC3\xA9';");
    Write("utf16.js", std::string("\xFF\xFE", 2) + std::string("v\0a\0r\0 \0g\0o\0t\0=\0'\0\xE9\0'\0", 22));
    Write("readonly.js", "var got = 'read only';");
    ASSERT_TRUE(SetFileAttributesA(PathOf("readonly.js").c_str(), FILE_ATTRIBUTE_READONLY));
    for (const char* name : {"plain.js", "utf8.js", "utf16.js", "readonly.js"}) {
        SCOPED_TRACE(name);
        const auto outcome = RunScript("var h = new ScriptHost(); h.open('JScript');\n"
                                       "var ran = h.runScriptFile(" + Quoted(name) + ");\n"
                                       "'' + ran + ' ' + h.getScriptObject().got;");
        ASSERT_TRUE(outcome.ran) << outcome.error;
        const std::string expected = std::string(name) == "plain.js"    ? "true plain \xE9"
                                     : std::string(name) == "utf8.js"   ? "true utf8 \xE9"
                                     : std::string(name) == "utf16.js"  ? "true \xE9"
                                                                        : "true read only";
        EXPECT_EQ(outcome.last, expected) << outcome.trace;
    }
    SetFileAttributesA(PathOf("readonly.js").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ScriptHostTest, ScriptFilesThatCannotBeReadAreFalseWithAText) {
    std::filesystem::create_directories(PathOf("folder"));
    for (const char* name : {"missing.js", "folder"}) {
        SCOPED_TRACE(name);
        const auto outcome = RunScript("var h = new ScriptHost(); h.open('JScript');\n'' + h.runScriptFile(" +
                                       Quoted(name) + ");");
        ASSERT_TRUE(outcome.ran) << outcome.error;
        EXPECT_EQ(outcome.last, "false");
        EXPECT_NE(outcome.trace.find("Cannot read the script file"), std::string::npos) << outcome.trace;
    }
    // A file beyond the limit is refused by its size, before anything is read.
    Write("big.js", std::string(100, ' '));
    std::wstring failure;
    const std::string big = PathOf("big.js");
    EXPECT_FALSE(ReadScriptFileText(std::wstring(big.begin(), big.end()), failure, 99));
    EXPECT_NE(failure.find(L"larger than 99 bytes"), std::wstring::npos);
    EXPECT_TRUE(ReadScriptFileText(std::wstring(big.begin(), big.end()), failure, 100));
    const auto nul = RunScript("var h = new ScriptHost(); h.open('JScript'); '' + h.runScriptFile('a\\0b');");
    EXPECT_EQ(nul.last, "false");
}

// The site of a destroyed host, and the objects of a closed engine, answer E_UNEXPECTED.
TEST_F(ScriptHostTest, ASiteAfterItsHostIsGoneDoesNothing) {
    framework::ComPtr<ScriptHostSite> site = ScriptHostSite::create(*engine);
    std::wstring failure;
    ASSERT_TRUE(site->open(L"JScript", failure)) << std::string(failure.begin(), failure.end());
    ASSERT_EQ(site->run(L"function f() { return 1; }", failure), S_OK);
    framework::ComPtr<IDispatch> global;
    ASSERT_EQ(site->scriptDispatch(nullptr, global), S_OK);
    site->detach();
    EXPECT_EQ(site->OnScriptError(nullptr), E_UNEXPECTED);
    IUnknown* item = nullptr;
    EXPECT_EQ(site->GetItemInfo(L"Scripter", SCRIPTINFO_IUNKNOWN, &item, nullptr), E_UNEXPECTED);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(site->OnStateChange(SCRIPTSTATE_STARTED), E_UNEXPECTED);
    EXPECT_EQ(site->run(L"1", failure), E_UNEXPECTED);
    EXPECT_FALSE(site->open(L"JScript", failure));
    LPOLESTR name = const_cast<LPOLESTR>(L"f");
    DISPID id = 0;
    EXPECT_EQ(global->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id), E_UNEXPECTED);
    DISPPARAMS none{};
    EXPECT_EQ(global->Invoke(1, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              E_UNEXPECTED);
}

} // namespace
} // namespace lumox
