// Ini under Wine on real files: the file as the test reads it back, long values and long lists
// through the growing reads, the integer and case rules, relative names, files rewritten behind
// the profile cache, and values too long for the profile functions.
#include "engine/arrays/array_record.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

namespace lumox {
namespace {

using namespace std::string_literals;

class IniTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        HostClassTest::SetUp();
        ini = PathOf("test.ini");
        Global("ini") = Construct("Ini", {Str(ini)});
    }
    // ini.method(arguments...) with ANSI texts.
    Value Ini(std::string_view method, std::initializer_list<std::string> texts = {}) {
        std::vector<Value> args;
        for (const std::string& text : texts) args.push_back(Str(text));
        std::vector<Value> cells{Value::Integer(std::int64_t(args.size()))};
        cells.insert(cells.end(), args.begin(), args.end());
        EXPECT_EQ(CallMethod(*engine, Global("ini"), method, std::uint32_t(cells.size()), cells.data()), 1);
        return engine->lastResult;
    }
    std::string IniText(std::string_view method, std::initializer_list<std::string> texts = {}) {
        return Text(Ini(method, texts));
    }
    // The elements of an array result, as texts.
    std::vector<std::string> List(const Value& array) {
        std::vector<std::string> texts;
        EXPECT_EQ(array.tag, TAG_ARRAY);
        if (array.tag != TAG_ARRAY) return texts;
        for (std::uint64_t i = 0; i < array.as.array->length; ++i) {
            Value element;
            ArrayGet(array.as.array, i, element);
            texts.push_back(Text(element));
        }
        return texts;
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Rewrite(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    std::string ini;
};

TEST_F(IniTest, WritesTheFileTheSystemReads) {
    Ini("writeString", {"Sec One", "Key", "value 1"});
    EXPECT_EQ(Contents(ini), "[Sec One]\r\nKey=value 1\r\n");
    Ini("writeSection", {"Two"});  // no array: nothing
    ASSERT_EQ(RunScript("ini.writeSection('Two', ['a=1', 2, '', ['b=3'], 'c=4'])").ran, true);
    EXPECT_EQ(Contents(ini), "[Sec One]\r\nKey=value 1\r\n[Two]\r\na=1\r\nc=4\r\n");
    Ini("deleteKey", {"sec one", "KEY"});
    Ini("deleteSection", {"two"});
    char buffer[64];
    EXPECT_EQ(std::string(buffer, GetPrivateProfileSectionNamesA(buffer, sizeof buffer, ini.c_str())), "Sec One"s + "\0"s);
    EXPECT_EQ(Contents(ini), "[Sec One]\r\n");
}

TEST_F(IniTest, ReadsIntegersAndNamesAsTheSystemDoes) {
    Rewrite(ini, "[Numbers]\r\nplain=42abc\r\nnegative=-17\r\n[Mixed Case]\r\nSome Key=Some Value\r\n");
    const std::pair<std::string, std::int64_t> integers[] = {
        {"plain", 42}, {"negative", -17}, {"missing", 0}, {"PLAIN", 42}};
    for (const auto& [key, expected] : integers) {
        const Value n = Ini("getInt", {"numbers", key});
        EXPECT_EQ(n.tag, TAG_INTEGER) << key;
        EXPECT_EQ(n.as.integer, expected) << key;
    }
    EXPECT_EQ(IniText("getString", {"MIXED case", "some key"}), "Some Value");
    EXPECT_EQ(IniText("getString", {"Mixed Case", "other"}), "key not found");
    EXPECT_EQ(IniText("getString", {"Nowhere", "Some Key"}), "key not found");
    EXPECT_EQ(List(Ini("getSection", {"mixed CASE"})), std::vector<std::string>{"Some Key=Some Value"});
    EXPECT_EQ(List(Ini("getSectionNames")), (std::vector<std::string>{"Numbers", "Mixed Case"}));
}

TEST_F(IniTest, LongValuesAndListsComeBackWhole) {
    for (const std::size_t length : {1022, 1023, 1024, 1025, 2047, 2048, 30000}) {
        std::string value(length, 'v');
        value.back() = 'e';
        Ini("writeString", {"Long", "value", value});
        EXPECT_EQ(IniText("getString", {"Long", "value"}), value) << length;
    }
    // A section of entries and a file of sections, each list well over 1024 bytes.
    std::string file;
    std::vector<std::string> entries;
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        entries.push_back("key" + std::to_string(i) + "=value " + std::to_string(i));
        names.push_back("Section " + std::to_string(i));
    }
    file += "[Many]\r\n";
    for (const std::string& entry : entries) file += entry + "\r\n";
    for (const std::string& name : names) file += "[" + name + "]\r\n";
    Rewrite(ini, file);
    EXPECT_EQ(List(Ini("getSection", {"Many"})), entries);
    names.insert(names.begin(), "Many");
    EXPECT_EQ(List(Ini("getSectionNames")), names);
}

TEST_F(IniTest, FileRewrittenByAnotherProgramReadsFresh) {
    Ini("writeString", {"S", "k", "first"});
    EXPECT_EQ(IniText("getString", {"S", "k"}), "first");
    Sleep(20);
    Rewrite(ini, "[S]\r\nk=second\r\n[New]\r\n");
    EXPECT_EQ(IniText("getString", {"S", "k"}), "second");
    EXPECT_EQ(List(Ini("getSectionNames")), (std::vector<std::string>{"S", "New"}));
}

TEST_F(IniTest, RelativeNamesLandInTheWindowsFolder) {
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    const std::string name = "lumox-ini-test-" + std::to_string(GetCurrentProcessId()) + ".ini";
    const std::string landed = std::string(windows) + "\\" + name;
    Global("relative") = Construct("Ini", {Str(name)});
    Call(Global("relative"), "writeString", {Str("S"), Str("k"), Str("v")});
    const std::string contents = Contents(landed);
    DeleteFileA(landed.c_str());
    EXPECT_EQ(contents, "[S]\r\nk=v\r\n");
}

TEST_F(IniTest, ValuesTooLongForTheProfileFunctionsAreNotWritten) {
    Ini("writeString", {"S", "kept", "before"});
    const std::string before = Contents(ini);
    const std::string longest(32766, 'x');
    const std::string tooLong(32767, 'x');
    Ini("writeString", {"S", "long", tooLong});
    Ini("writeString", {"S", "longer", std::string(40000, 'x')});
    Global("entry") = Str("big=" + tooLong);
    ASSERT_TRUE(RunScript("ini.writeSection('S', ['a=1', entry])").ran);
    EXPECT_EQ(Contents(ini), before);
    EXPECT_EQ(IniText("getString", {"S", "kept"}), "before");
    Ini("writeString", {"S", "longest", longest});
    EXPECT_EQ(IniText("getString", {"S", "longest"}), longest);
}

} // namespace
} // namespace lumox
