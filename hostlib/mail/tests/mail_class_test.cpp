// Mail as scripts reach it: construction, the fields and their conversions, the methods and their
// failure values, and under Wine the message file, registry content types and the code page.
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/heap/heap.h"
#include "engine/platform/code_page.h"
#include "hostlib/testing/host_class_test.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lumox {
namespace {

class MailClassTest : public testing::HostClassTest {
protected:
    std::string Read(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    std::size_t FilesIn(const std::filesystem::path& dir) const {
        return std::size_t(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
    }
};

TEST_F(MailClassTest, ScriptsBuildSaveAndLoadAMessage) {
    WriteFile("note.txt", "attached\r\nbytes");
    WriteFile("pic.gif", "GIF89a");
    // One value a statement: each read-out follows the edit before it.
    const auto outcome = RunScript(R"(
        var m = new Mail();
        var r = [String(m), m.from, m.subject, m.text, m.priority, m.size, m.attachmentCount];
        m.from = "me@example.com";
        m.to = 42;
        m.priority = "5";
        r.push(m.priority);
        m.priority = 1;
        m.text = "one\ntwo\rthree";
        m.html = "<p>hi</p>";
        r.push(m.addAttachment(workFolder + "note.txt"));
        r.push(m.addHtmlItem(workFolder + "pic.gif*pic@id"));
        r.push(m.addAttachment(workFolder + "missing.txt"));
        r.push(m.attachmentCount + "," + m.htmlItemCount);
        r.push(m.getAttachmentName(0), m.getAttachmentContentType(0), m.getHtmlItemName(0), m.getHtmlItemID(0));
        r.push(m.getAttachmentName(1), m.getAttachmentName(-1), m.getAttachmentName("0"), m.getHtmlItemID(3));
        r.push(m.save(workFolder + "m.eml"));
        r.push(m.asText().length == m.size);
        var n = Mail();
        r.push(n.load(workFolder + "m.eml"));
        r.push(n.load(workFolder + "missing.eml"));
        r.push(n.from, n.to, n.priority, n.text == "one\r\ntwo\r\nthree", n.html);
        r.push(n.saveAttachment(0, workFolder + "out.txt"));
        r.push(n.saveHtmlItem(0, workFolder + "out.gif"));
        r.push(n.saveAttachment(1, workFolder + "x"));
        r.push(n.removeAttachment(0));
        r.push(n.attachmentCount);
        r.push(n.removeHtmlItem(0));
        r.push(n.htmlItemCount);
        r.push(n.removeHtmlItem(0));
        r.join("|");
    )");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last,
              "[object Mail]|undefined|undefined|undefined|3|0|0|3|true|true|false|1,1|note.txt|"
              "application/octet-stream|pic.gif|pic@id|undefined|undefined|undefined|undefined|true|true|true|false|"
              "me@example.com|42|1|true|<p>hi</p>|true|true|false|true|0|true|0|false");
    EXPECT_EQ(Read("out.txt"), "attached\r\nbytes");
    EXPECT_EQ(Read("out.gif"), "GIF89a");
    // The saved file names the charset of the code page.
    EXPECT_EQ(AnsiCodePage(), 1252u);
    EXPECT_FALSE(IsAnsiLeadByte(0x82));
    EXPECT_NE(Read("m.eml").find("charset=\"iso-8859-1\""), std::string::npos);
}

TEST_F(MailClassTest, FieldsSetWithLineBreaksStayOneHeader) {
    const auto outcome = RunScript(R"(
        var m = new Mail();
        m.from = "me@example.com\r\nBcc: victim@example.com";
        var v = new Object();
        v.toString = function() { return "a\nb"; };
        m.cc = v;
        m.save(workFolder + "m.eml");
        m.from + "|" + m.cc;
    )");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "me@example.com  Bcc: victim@example.com|a b");
    const std::string saved = Read("m.eml");
    EXPECT_EQ(saved.find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(saved.find("From:"), saved.rfind("From:"));
}

// A value whose toString deletes the Mail being set.
struct Saboteur {
    static int Invoke(Engine& engine, NativeClass*, void*, SymbolId method, Value& result, Value*) {
        if (method != engine.idToString) return 0;
        DestroyInstance(engine.globals.cells[Intern(engine, "m")].as.native);
        result = StringFromAnsi(engine, "late");
        return 1;
    }
};

TEST_F(MailClassTest, MailDeletedByTheConversionOfASetValueIsNotTouched) {
    NativeClass* cls = NewClass(*engine);
    cls->invoke = Saboteur::Invoke;
    BindClassObject(*engine, "saboteur", cls);
    for (const char* property : {"from", "subject", "text", "html"}) {
        Global("m") = Construct("Mail");
        Set(Global("m"), property, Global("saboteur"));
        EXPECT_EQ(Global("m").as.native->instance, nullptr) << property;
    }
}

// Sets TMP, or removes it when there is no value.
void SetTmp(const std::optional<std::string>& value) {
#ifdef _WIN32
    _putenv_s("TMP", value ? value->c_str() : "");
#else
    if (value) setenv("TMP", value->c_str(), 1);
    else unsetenv("TMP");
#endif
}

TEST_F(MailClassTest, TheMessageFileGoesWithTheMail) {
    const char* old = std::getenv("TMP");
    const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    const std::filesystem::path tmp = folder / "tmp";
    std::filesystem::create_directories(tmp);
    SetTmp(tmp.string());
    Global("m") = Construct("Mail");
    SetTmp(saved);
    ASSERT_EQ(Global("m").tag, TAG_NATIVE);
#ifdef _WIN32
    EXPECT_EQ(FilesIn(tmp), 1u);  // the "~sk" file, deleted when closed
#else
    EXPECT_EQ(FilesIn(tmp), 0u);  // unlinked at once
#endif
    Global("m") = Value::Null();
    engine->lastResult = Value::Null();
    Collect(*engine);
    EXPECT_EQ(FilesIn(tmp), 0u);
}

TEST_F(MailClassTest, NoTemporaryFileGivesNull) {
    const char* old = std::getenv("TMP");
    const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    SetTmp((folder / "no" / "such" / "folder").string());
    const Value mail = Construct("Mail");
    SetTmp(saved);
    EXPECT_EQ(mail.tag, TAG_NULL);
}

#ifdef _WIN32
TEST_F(MailClassTest, AddedFilesTakeTheRegisteredContentType) {
    const char* extension = ".lumoxmailtest";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, extension, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char type[] = "application/x-lumox-test";
    RegSetValueExA(key, "Content Type", 0, REG_SZ, reinterpret_cast<const BYTE*>(type), sizeof type);
    RegCloseKey(key);
    WriteFile("data.lumoxmailtest", "registered");
    WriteFile("data.unknownext", "unregistered");
    const auto outcome = RunScript(R"(
        var m = new Mail();
        m.addAttachment(workFolder + "data.lumoxmailtest");
        m.addAttachment(workFolder + "data.unknownext");
        m.getAttachmentContentType(0) + "|" + m.getAttachmentContentType(1);
    )");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, extension);
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "application/x-lumox-test|application/octet-stream");
}

TEST_F(MailClassTest, TheMessageFileGoesWhenTheProcessEnds) {
    const std::filesystem::path tmp = folder / "tmp";
    std::filesystem::create_directories(tmp);
    {
        std::ofstream script(PathOf("keep.lxs"));
        script << "var kept = new Mail(); kept.text = \"still open at the end\"; trace(kept.size > 0);\n";
    }
    std::string tool = LUMOX_TOOL_EXE;
    if (!tool.empty() && tool[0] == '/') tool = "Z:" + tool;
    for (char& c : tool) {
        if (c == '/') c = '\\';
    }
    std::string command = "\"" + tool + "\" run -p \"" + PathOf("keep.lxs") + "\"";
    SetEnvironmentVariableA("TMP", tmp.string().c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableA("TMP", nullptr);
    ASSERT_TRUE(started) << command;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(FilesIn(tmp), 0u);
}
#endif

} // namespace
} // namespace lumox
