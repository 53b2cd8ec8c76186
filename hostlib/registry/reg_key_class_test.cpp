// RegKey and RegValue against Wine's registry: the bytes a write stores, read with the test's own
// RegQueryValueExA; values stored by the test read back through getValue and getValues; the
// error texts of failed calls; the order of the enumerations; and the handles a loop leaves.
// Every test works below HKCU\Software\LumoxTest\<test name> and removes that key.
#include "engine/core/runtime_error.h"
#include "engine/heap/heap.h"
#include "framework/tests/handle_counts.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstring>

#include <string>
#include <vector>

namespace lumox {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::string_literals;

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

class RegKeyTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        HostClassTest::SetUp();
        keyPath = "Software\\LumoxTest\\"s + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        SHDeleteKeyA(HKEY_CURRENT_USER, keyPath.c_str());
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        Global("testKey") = Str("HKCU\\" + keyPath);
    }
    void TearDown() override {
        RegCloseKey(key);
        SHDeleteKeyA(HKEY_CURRENT_USER, keyPath.c_str());
        HostClassTest::TearDown();
    }

    // Runs the script with a clear error buffer; its last value as text.
    std::string Run(const std::string& script) {
        ClearError(*engine);
        const testing::ScriptOutcome outcome = RunScript(script);
        EXPECT_TRUE(outcome.ran) << outcome.error << "\n" << script;
        return outcome.last;
    }
    std::string Error() const { return engine->errorBuffer; }
    static std::string MessageFor(DWORD code) {
        char text[1024];
        const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
        return std::string(text, n);
    }
    // The value as the system reads it: type and bytes.
    std::pair<DWORD, Bytes> Stored(const char* name) {
        DWORD type = 0;
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << name;
        Bytes data(size + 1);
        size = DWORD(data.size());
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, data.data(), &size), ERROR_SUCCESS) << name;
        data.resize(size);
        return {type, data};
    }
    // Stores exactly `data`: the system would count a 0 byte after a text's data as part of it.
    void Store(const char* name, DWORD type, Bytes data) {
        const DWORD size = DWORD(data.size());
        data.push_back('X');
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, data.data(), size), ERROR_SUCCESS);
    }

    std::string keyPath;
    HKEY key = nullptr;
};

TEST_F(RegKeyTest, WriteStoresTheBytesOfEachKind) {
    double half = 0.5;
    Bytes halfBytes(8);
    std::memcpy(halfBytes.data(), &half, 8);
    Bytes mixed = B("one\0"s);
    for (const std::uint8_t byte : {7, 0, 0, 0}) mixed.push_back(byte);
    for (const std::uint8_t byte : halfBytes) mixed.push_back(byte);
    struct Case {
        const char* name;
        int type;
        const char* data;
        Bytes stored;
    };
    const Case cases[] = {
        {"integer", 4, "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"wide integer", 3, "0x1122334455", {0x55, 0x44, 0x33, 0x22}},
        {"float", 3, "0.5", halfBytes},
        {"text", 3, "\"text\"", B("text")},
        // Stored without its 0 byte: Wine reads it back with one appended.
        {"string", 1, "\"text\"", B("text\0"s)},
        {"packed", 3, "[\"one\", 7, null, 0.5, true]", mixed},
        {"list", 7, "[\"one\", \"two\"]", B("one\0two\0\0"s)},
        {"list ending in an empty text", 7, "[\"one\", \"\"]", B("one\0\0"s)},
        {"list given as text", 7, "\"one\"", B("one\0\0"s)},
        {"empty list", 7, "[]", B("\0\0"s)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run("var k = RegKey.open(testKey); var v = new RegValue(); v.name = \""s + c.name +
                      "\"; v.type = " + std::to_string(c.type) + "; v.data = " + c.data + "; k.write(v)"),
                  "true")
            << c.name;
        const auto [type, bytes] = Stored(c.name);
        EXPECT_EQ(type, DWORD(c.type)) << c.name;
        EXPECT_EQ(bytes, c.stored) << c.name;
    }
    // The default value, from a RegValue without a name.
    EXPECT_EQ(Run("var v = new RegValue(); v.data = \"default\"; RegKey.open(testKey).write(v)"), "true");
    EXPECT_EQ(Stored(nullptr).second, B("default\0"s));
}

TEST_F(RegKeyTest, StoredValuesReadBackByType) {
    Store("string", REG_SZ, B("text\0"s));
    Store("unterminated", REG_SZ, B("abc"));
    Store("list", REG_MULTI_SZ, B("one\0two\0\0"s));
    Store("unclosed list", REG_MULTI_SZ, B("one\0two\0"s));
    Store("empty list", REG_MULTI_SZ, B("\0\0"s));
    Store("dword", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF});
    Store("big endian", REG_DWORD_BIG_ENDIAN, {0xFF, 0xFF, 0xFF, 0xFF});
    Store("short dword", REG_DWORD, {1, 2});
    Store("qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0});
    Store("type 99", 99, B("abc"));
    Store("binary", REG_BINARY, B("a\0b"s));
    const std::pair<std::string, std::string> expected[] = {
        {"string", "text"},           {"unterminated", "abc"},     {"list", "one|two"},
        {"unclosed list", "one|two"}, {"empty list", "undefined"}, {"dword", "4294967295"},
        {"big endian", "-1"},         {"short dword", "undefined"}, {"qword", "undefined"},
        {"type 99", "undefined"},     {"binary", "a\0b"s},
    };
    const std::string show = "function show(d) { return typeof d == 'object' ? d.join('|') : '' + d; }\n";
    // Every element of getValues as a line "name=data".
    const std::string byEnumeration = Run(show +
        "var all = RegKey.open(testKey).getValues(); var lines = [];\n"
        "for (var i = 0; i < all.length; i++) lines[i] = all[i].name + '=' + show(all[i].data);\n"
        "'\\n' + lines.join('\\n') + '\\n'");
    for (const auto& [name, data] : expected) {
        EXPECT_EQ(Run(show + "show(RegKey.open(testKey).getValue('" + name + "').data)"), data) << name;
        EXPECT_NE(byEnumeration.find("\n" + name + "=" + data + "\n"), std::string::npos) << name << " in" << byEnumeration;
    }
    EXPECT_EQ(Run("RegKey.open(testKey).getValue('missing') === null"), "true");
    EXPECT_EQ(Error(), MessageFor(ERROR_FILE_NOT_FOUND));
}

TEST_F(RegKeyTest, FailuresLeaveTheSystemText) {
    struct Case {
        const char* what;
        std::string script;
        const char* result;
        DWORD code;
    };
    // What the test's own call gives for a name longer than the registry allows.
    const std::string longName(300, 'n');
    HKEY refused = nullptr;
    const LSTATUS longNameCode =
        RegCreateKeyExA(key, longName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &refused, nullptr);
    ASSERT_NE(longNameCode, ERROR_SUCCESS);
    const Case cases[] = {
        {"open of a missing key", "RegKey.open(testKey + '\\\\missing') === null", "true", ERROR_FILE_NOT_FOUND},
        {"new of a missing key", "new RegKey(testKey + '\\\\missing') === null", "true", ERROR_FILE_NOT_FOUND},
        {"write without the right",
         "var v = new RegValue(); v.data = 1; RegKey.create(testKey + '\\\\query', 'c', 6).write(v)", "false",
         ERROR_ACCESS_DENIED},
        {"deleteKey of a key with sub-keys",
         "RegKey.create(testKey + '\\\\a\\\\b'); RegKey.deleteKey(testKey + '\\\\a')", "false",
         ERROR_ACCESS_DENIED},
        {"deleteValue of a missing value", "RegKey.open(testKey).deleteValue('none')", "false", ERROR_FILE_NOT_FOUND},
        // Never cut to fit: the whole name reaches the registry, which refuses it.
        {"a name longer than the registry allows",
         "var n = 'n'; while (n.length < 300) n += 'n'; RegKey.create(testKey + '\\\\' + n) === null", "true",
         DWORD(longNameCode)},
        {"open of a name longer than the registry allows", "RegKey.open(testKey + '\\\\' + n) === null", "true",
         DWORD(longNameCode)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script), c.result) << c.what;
        EXPECT_EQ(Error(), MessageFor(c.code)) << c.what;
    }
    DWORD subKeys = 1;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    EXPECT_EQ(subKeys, 2u) << "only query and a";
    EXPECT_EQ(MessageFor(ERROR_ACCESS_DENIED), "Access denied.\r\n");
}

TEST_F(RegKeyTest, KeysKnowTheirClassCreationAndWriteTime) {
    EXPECT_EQ(Run("var made = RegKey.create(testKey + '\\\\classy', 'MyClass'); made.newCreated + ' ' + made.className"),
              "true MyClass");
    EXPECT_EQ(Run("RegKey.create(testKey + '\\\\classy').newCreated"), "false");
    EXPECT_EQ(Run("RegKey.create(testKey + '\\\\plain').className"), "REG_SZ");
    EXPECT_EQ(Run("var before = new Date().getTime(); var k = RegKey.create(testKey + '\\\\timed');"
                  "var v = new RegValue(); v.data = 1; k.write(v); var after = new Date().getTime();"
                  "var t = k.lastWriteTime; (typeof t) + ' ' + (before <= t && t <= after)"),
              "number true");
}

TEST_F(RegKeyTest, EnumerationsFollowTheSystemOrder) {
    for (const char* name : {"zeta", "Alpha", "mid", "beta"}) {
        HKEY sub = nullptr;
        ASSERT_EQ(RegCreateKeyExA(key, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS);
        RegCloseKey(sub);
        Store(name, REG_SZ, B("x\0"s));
    }
    std::string keys, values;
    char name[300];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        keys += std::string(name, length) + ",";
    }
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        values += std::string(name, length) + ",";
    }
    EXPECT_EQ(Run("var k = RegKey.open(testKey); k.getSubkeyNames().join(',') + ','"), keys);
    EXPECT_EQ(Run("var all = k.getValues(), names = []; for (var i = 0; i < all.length; i++) names[i] = all[i].name;"
                  "names.join(',') + ','"),
              values);
}

TEST_F(RegKeyTest, DroppedKeysLeaveNoHandles) {
    const std::string loop = "for (var i = 0; i < 1000; i++) { var k = RegKey.open(testKey); var c = k.clone(); }"
                             "k = null; c = null;";
    Run(loop);  // first use of every path
    Collect(*engine);
    const HandleCounts before = countHandles();
    Run(loop);
    Collect(*engine);
    EXPECT_EQ(countHandles(), before);
}

} // namespace
} // namespace lumox
