// DataFile under Wine: the INI file it writes is read back with the system's own
// GetPrivateProfileStringA, and loading restores every kind of value; the enciphered forms need
// the package key and refuse a file enciphered under another.
#include "hostlib/streams/data_file_class.h"

#include "engine/arrays/array_record.h"
#include "engine/objects/script_object.h"
#include "hostlib/testing/host_class_test.h"
#include "hostlib/streams/package_key.h"
#include "hostlib/streams/stream_classes.h"

#include <windows.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace lumox {
namespace {

// Hands out the key it was built with, which lets a test play a package with a given key or with
// an empty one. Tests install the address of a local object, not a copy.
class FixedKey : public PackageKeySource {
public:
    explicit FixedKey(std::string key) : key_(std::move(key)) {}
    std::string packageKey() const override { return key_; }

private:
    std::string key_;
};

// Runs script-level calls on DataFile and checks the outcome from two sides: the file as the
// system reads it, and the globals after a load. MakeGlobals, Save, ClearGlobals and CheckRestored
// form one round trip. CheckRestored expects exactly the values MakeGlobals sets, so a change to
// one needs the same change in the other.
class DataFileTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        // The stream classes go into the registry before the base SetUp runs.
        RegisterStreamClasses(registry);
        HostClassTest::SetUp();
        ini = PathOf("saved.ini");
    }
    void TearDown() override {
        // Installed key sources are locals of the test bodies, so the pointer must not stay behind
        // for the next test.
        InstallPackageKeySource(nullptr);
        HostClassTest::TearDown();
    }
    Value DF(std::string_view method, std::initializer_list<Value> args) { return Call("DataFile", method, args); }
    std::string Profile(const char* section, const char* key) {
        char buffer[512];
        GetPrivateProfileStringA(section, key, "<none>", buffer, sizeof buffer, ini.c_str());
        return buffer;
    }
    // Binary mode keeps CR LF pairs as they are in the file. A file that cannot be opened gives an
    // empty string.
    std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Globals of every kind: flag, count, ratio, big, text, empty, list (0, 5 = {inner}), record.
    void MakeGlobals() {
        Global("flag") = Value::Boolean(true);
        // Too large for 32 bits, so a narrowing anywhere in save or load would change it.
        Global("count") = Value::Integer(-1234567890123);
        Global("ratio") = Value::Number(0.1);
        // Beyond the 64-bit integer range, and its saved text needs an exponent.
        Global("big") = Value::Number(-1e21);
        // Mixes a line end, characters outside ASCII, a percent sign, quotes and INI punctuation,
        // none of which may break the one-line value.
        Global("text") = StringFromWide(*engine, u"two\nlines \u00c4\u20ac 100% \"quoted\" ;x=y");
        Global("empty") = Str("");
        ArrayRecord* list = NewArray(*engine);
        Global("list") = Value::Array(list);
        ArrayPut(*engine, list, 0, Value::Integer(7));
        ScriptObject* inner = NewObject(*engine);
        // Index 5 leaves 1 to 4 unset, so the holes of an array are covered too.
        ArrayPut(*engine, list, 5, Value::Object(inner));
        ObjectPut(*engine, inner, Intern(*engine, "name"), Str("five"));
        ScriptObject* record = NewObject(*engine);
        Global("record") = Value::Object(record);
        ObjectPut(*engine, record, Intern(*engine, "on"), Value::Boolean(false));
        ObjectPut(*engine, record, Intern(*engine, "gone"), Value::Null());
    }
    // Without this the checks after a load would pass on the old values. It also makes the loader
    // create each container itself, as undefined is none.
    void ClearGlobals() {
        for (const char* name : {"flag", "count", "ratio", "big", "text", "empty", "list", "record"}) {
            Global(name) = Value::Undefined();
        }
    }
    void SaveArguments(const std::string& path) {
        // The path comes first, then the names. The last two must leave no section: an empty name
        // is skipped, and an undefined value writes nothing.
        saveArgs = {Str(path), Str("flag"), Str("count"), Str("ratio"), Str("big"), Str("text"),
                    Str("empty"), Str("list"), Str("record"), Str(""), Str("undefinedOne")};
    }
    // A failed ASSERT here leaves only this helper, and the calling test goes on.
    void CheckRestored() {
        EXPECT_EQ(Global("flag").tag, TAG_BOOLEAN);
        EXPECT_EQ(Global("flag").as.boolean, 1u);
        EXPECT_EQ(Global("count").as.integer, -1234567890123);
        EXPECT_EQ(Global("ratio").tag, TAG_DOUBLE);
        EXPECT_EQ(Global("ratio").as.real, 0.1);
        EXPECT_EQ(Global("big").as.real, -1e21);
        EXPECT_EQ(StringToWide(Global("text")), u"two\nlines \u00c4\u20ac 100% \"quoted\" ;x=y");
        EXPECT_EQ(Global("empty").tag, TAG_STRING);
        EXPECT_EQ(Text(Global("empty")), "");
        ASSERT_EQ(Global("list").tag, TAG_ARRAY);
        ArrayRecord* list = Global("list").as.array;
        // The length is not stored in the file; it follows from the highest restored index, 5.
        EXPECT_EQ(list->length, 6u);
        Value element;
        ASSERT_TRUE(ArrayGet(list, 0, element));
        EXPECT_EQ(element.as.integer, 7);
        EXPECT_FALSE(ArrayGet(list, 1, element));
        ASSERT_TRUE(ArrayGet(list, 5, element));
        ASSERT_EQ(element.tag, TAG_OBJECT);
        Value name;
        ASSERT_TRUE(ObjectGet(*engine, element.as.object, Intern(*engine, "name"), name));
        EXPECT_EQ(Text(name), "five");
        ASSERT_EQ(Global("record").tag, TAG_OBJECT);
        Value on;
        ASSERT_TRUE(ObjectGet(*engine, Global("record").as.object, Intern(*engine, "on"), on));
        EXPECT_EQ(on.tag, TAG_BOOLEAN);
        // A null property writes no section, so after loading it is absent and not null.
        EXPECT_FALSE(ObjectGet(*engine, Global("record").as.object, Intern(*engine, "gone"), on));
    }
    void Save(const char* method, const std::string& path) {
        SaveArguments(path);
        // The first cell holds the argument count and is itself counted in the call: 11 arguments
        // make 12 cells.
        std::vector<Value> cells{Value::Integer(std::int64_t(saveArgs.size()))};
        cells.insert(cells.end(), saveArgs.begin(), saveArgs.end());
        ASSERT_EQ(CallMethod(*engine, Global("DataFile"), method, std::uint32_t(cells.size()), cells.data()), 1);
        // The script sees undefined whether or not a file was written, so callers have to look at
        // the file.
        EXPECT_EQ(engine->lastResult.tag, TAG_UNDEFINED);
    }

    std::string ini;
    std::vector<Value> saveArgs;
};

TEST_F(DataFileTest, SaveWritesAnIniFileTheSystemReadsBack) {
    MakeGlobals();
    Save("save", ini);
    EXPECT_EQ(Profile("flag", "type"), "boolean");
    EXPECT_EQ(Profile("flag", "value"), "true");
    EXPECT_EQ(Profile("count", "type"), "integer");
    EXPECT_EQ(Profile("count", "value"), "-1234567890123");
    EXPECT_EQ(Profile("ratio", "type"), "float");
    EXPECT_EQ(Profile("ratio", "value"), "0.1");
    EXPECT_EQ(Profile("big", "value"), "-1e+021");
    EXPECT_EQ(Profile("text", "type"), "string");
    // The text is stored as percent-coded UTF-8: the line end becomes %0A, the euro sign %E2%82%AC
    // and the percent sign itself %25, so decoding is unambiguous. The characters ; and = stay as
    // they are.
    EXPECT_EQ(Profile("text", "value"), "two%0Alines%20%C3%84%E2%82%AC%20100%25%20%22quoted%22%20;x=y");
    EXPECT_EQ(Profile("empty", "type"), "string");
    EXPECT_EQ(Profile("empty", "value"), "");
    EXPECT_EQ(Profile("list", "type"), "array");
    // A container section has only a type; its contents stand in sections of their own.
    EXPECT_EQ(Profile("list", "value"), "<none>");
    EXPECT_EQ(Profile("list.0", "value"), "7");
    EXPECT_EQ(Profile("list.1", "type"), "<none>");
    EXPECT_EQ(Profile("list.5", "type"), "object");
    EXPECT_EQ(Profile("list.5.name", "value"), "five");
    EXPECT_EQ(Profile("record.on", "value"), "false");
    EXPECT_EQ(Profile("record.gone", "type"), "<none>");
    EXPECT_EQ(Profile("undefinedOne", "type"), "<none>");
    // Parents come before their children in the file.
    const std::string file = Contents(ini);
    // Loading goes in file order and drops a section whose parent is not yet a container, so
    // [list.0] ahead of [list] would be lost.
    EXPECT_LT(file.find("[list]"), file.find("[list.0]"));
    EXPECT_LT(file.find("[list.5]"), file.find("[list.5.name]"));
}

TEST_F(DataFileTest, LoadRestoresEveryKindOfValue) {
    MakeGlobals();
    Save("save", ini);
    ClearGlobals();
    EXPECT_EQ(DF("load", {Str(ini)}).as.boolean, 1u);
    CheckRestored();
}

TEST_F(DataFileTest, LoadFailuresAndDroppedSections) {
    // A missing file, a path that is not a string and no argument at all each give false.
    EXPECT_EQ(DF("load", {Str(PathOf("missing.ini"))}).as.boolean, 0u);
    EXPECT_EQ(DF("load", {Value::Integer(1)}).as.boolean, 0u);
    EXPECT_EQ(DF("load", {}).as.boolean, 0u);
    // Covers paths the walk must refuse: a step below an integer, a negative index and an index
    // that is no number. The name "a.2 3" splits at the dot and the space into a, 2 and 3.
    std::ofstream(ini, std::ios::binary) << "[n]\r\ntype=integer\r\nvalue=4\r\n"
                                         << "[n.sub]\r\ntype=integer\r\nvalue=5\r\n"      // n is no container
                                         << "[a]\r\ntype=array\r\n[a.-1]\r\ntype=integer\r\nvalue=1\r\n"
                                         << "[a.x]\r\nvalue=1\r\n[a.2 3]\r\ntype=weird\r\n"
                                         << "[o]\r\ntype=object\r\n[o.deep.er]\r\ntype=BOOLEAN\r\n"
                                         << "[plain]\r\nvalue=%E2%82%AC\r\n[bad]\r\nvalue=%E2%8\r\n"
                                         << "[yes]\r\ntype=boolean\r\nvalue=TRUE\r\n";
    // Dropped sections do not make the load fail.
    EXPECT_EQ(DF("load", {Str(ini)}).as.boolean, 1u);
    EXPECT_EQ(Global("n").as.integer, 4);
    ASSERT_EQ(Global("a").tag, TAG_ARRAY);
    Value element;
    ASSERT_TRUE(ArrayGet(Global("a").as.array, 2, element));
    EXPECT_EQ(element.tag, TAG_UNDEFINED);  // [a.2 3]: element 2 created, then undefined is no container
    // Element 2 alone sets the length to 3; [a.-1] and [a.x] added nothing.
    EXPECT_EQ(Global("a").as.array->length, 3u);
    Value deep;
    ASSERT_TRUE(ObjectGet(*engine, Global("o").as.object, Intern(*engine, "deep"), deep));
    EXPECT_EQ(deep.tag, TAG_UNDEFINED);  // created, but undefined is no container
    EXPECT_EQ(StringToWide(Global("plain")), u"\u20ac");  // type defaults to string
    EXPECT_EQ(Text(Global("bad")), "%E2%8");            // kept as written
    // The value is compared without regard to case, so TRUE counts as true.
    EXPECT_EQ(Global("yes").as.boolean, 1u);
}

TEST_F(DataFileTest, SavingKeepsEarlierSectionsAndCyclesEnd) {
    Global("first") = Value::Integer(1);
    DF("save", {Str(ini), Str("first")});
    ScriptObject* loop = NewObject(*engine);
    ObjectPut(*engine, loop, Intern(*engine, "self"), Value::Object(loop));
    ObjectPut(*engine, loop, Intern(*engine, "n"), Value::Integer(2));
    Global("loop") = Value::Object(loop);
    // The object is already on the saver's path when its property self is reached, so that
    // property is skipped before its type is written. Its sibling n is still saved.
    DF("save", {Str(ini), Str("loop")});
    EXPECT_EQ(Profile("first", "value"), "1");
    EXPECT_EQ(Profile("loop", "type"), "object");
    EXPECT_EQ(Profile("loop.n", "value"), "2");
    EXPECT_EQ(Profile("loop.self", "type"), "<none>");
    // Names that would end a section header early are not written.
    ScriptObject* keys = NewObject(*engine);
    ObjectPut(*engine, keys, Intern(*engine, "ok"), Value::Integer(3));
    // Placed unchanged between brackets, this name would spell [keys.x] followed by [first], and
    // 66 would replace the value saved above.
    ObjectPut(*engine, keys, Intern(*engine, "x]\r\n[first"), Value::Integer(66));
    Global("keys") = Value::Object(keys);
    Global("bad]name") = Value::Integer(5);
    DF("save", {Str(ini), Str("keys"), Str("bad]name")});
    EXPECT_EQ(Profile("keys.ok", "value"), "3");
    EXPECT_EQ(Profile("first", "value"), "1");
    EXPECT_EQ(Profile("bad", "type"), "<none>");
    EXPECT_EQ(Contents(ini).find("66"), std::string::npos);
    // Anything but strings: nothing is done.
    DF("save", {Str(PathOf("other.ini")), Value::Integer(1)});
    // A path without names does not even create the file.
    DF("save", {Str(PathOf("other.ini"))});
    EXPECT_EQ(GetFileAttributesA(PathOf("other.ini").c_str()), INVALID_FILE_ATTRIBUTES);
    DF("remove", {Str(ini)});
    EXPECT_EQ(GetFileAttributesA(ini.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Text(DF("toString", {})), "[object DataFile]");
}

// Without a key source, and with one whose key is empty, saving leaves no file and loading gives
// false.
TEST_F(DataFileTest, EncipheredFormsNeedThePackageKey) {
    MakeGlobals();
    const std::string sealed = PathOf("sealed.dat");
    Save("saveAndEnc", sealed);
    EXPECT_EQ(GetFileAttributesA(sealed.c_str()), INVALID_FILE_ATTRIBUTES);
    FixedKey none("");
    InstallPackageKeySource(&none);
    Save("saveAndEnc", sealed);
    EXPECT_EQ(GetFileAttributesA(sealed.c_str()), INVALID_FILE_ATTRIBUTES);
    // Sixteen bytes is a length the round trip below allows for an enciphered file, so the size
    // alone does not explain the refusal.
    std::ofstream(sealed, std::ios::binary) << std::string(16, 'x');
    EXPECT_EQ(DF("loadAndDec", {Str(sealed)}).as.boolean, 0u);
}

TEST_F(DataFileTest, EncipheredRoundTripAndWrongKeyRestoresNothing) {
    FixedKey key("package secret");
    InstallPackageKeySource(&key);
    MakeGlobals();
    const std::string sealed = PathOf("sealed.dat");
    Save("saveAndEnc", sealed);
    const std::string bytes = Contents(sealed);
    ASSERT_GE(bytes.size(), 16u);
    // The length is a multiple of 8, so cutting 3 bytes further down leaves a remainder of 5.
    EXPECT_EQ(bytes.size() % 8, 0u);
    EXPECT_EQ(bytes.find("[flag]"), std::string::npos);  // not in the clear

    ClearGlobals();
    EXPECT_EQ(DF("loadAndDec", {Str(sealed)}).as.boolean, 1u);
    CheckRestored();

    // Cleared again, so that undefined below shows the failed loads restored nothing, not even a
    // part.
    ClearGlobals();
    FixedKey other("another package");
    InstallPackageKeySource(&other);
    EXPECT_EQ(DF("loadAndDec", {Str(sealed)}).as.boolean, 0u);
    EXPECT_EQ(Global("flag").tag, TAG_UNDEFINED);
    EXPECT_EQ(Global("list").tag, TAG_UNDEFINED);
    EXPECT_EQ(Contents(sealed), bytes);  // the source is never written

    // With the right key back, the shortened content is what makes the load fail.
    InstallPackageKeySource(&key);
    std::ofstream(sealed, std::ios::binary) << bytes.substr(0, bytes.size() - 3);  // truncated
    EXPECT_EQ(DF("loadAndDec", {Str(sealed)}).as.boolean, 0u);
    EXPECT_EQ(DF("loadAndDec", {Str(PathOf("missing.dat"))}).as.boolean, 0u);
    EXPECT_EQ(Global("flag").tag, TAG_UNDEFINED);
}

TEST(ProfileText, PlausibilityOfDecipheredBytes) {
    // Empty text passes: it is a profile without sections.
    EXPECT_TRUE(LooksLikeProfileText(""));
    EXPECT_TRUE(LooksLikeProfileText("\r\n[a]\r\ntype=integer\r\nvalue=1\r\n"));
    // Bytes above 0x7F are not control bytes, even where char is signed and they compare as
    // negative.
    EXPECT_TRUE(LooksLikeProfileText("[\xc4]\r\n"));
    EXPECT_FALSE(LooksLikeProfileText("type=integer\r\n"));
    // The explicit length keeps the zero byte, which a plain literal would lose as its terminator.
    EXPECT_FALSE(LooksLikeProfileText(std::string("[a]\0", 4)));
    EXPECT_FALSE(LooksLikeProfileText("[a]\x01"));
}

} // namespace
} // namespace lumox
