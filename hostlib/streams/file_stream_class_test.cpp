// FileStream as scripts reach it: constructor forms, the members' results, and the layouts it
// shares with StringStream.
#include "hostlib/streams/file_stream_class.h"

#include "hostlib/testing/host_class_test.h"
#include "hostlib/streams/stream_classes.h"
#include "hostlib/streams/string_stream_class.h"

#include <fstream>
#include <iterator>

namespace lumox {
namespace {

class FileStreamClassTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        // Has to come first: the base SetUp creates the context from the registry as it stands
        // then.
        RegisterStreamClasses(registry);
        HostClassTest::SetUp();
    }
    // Reads through a handle of its own, so the stream under test must be flushed or closed
    // before. Binary mode keeps CR LF visible.
    std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(FileStreamClassTest, ConstructorFormsAndTheirFailures) {
    std::ofstream(PathOf("existing"), std::ios::binary) << "abc";
    Global("f") = Construct("FileStream", {Str(PathOf("existing"))});
    ASSERT_EQ(Global("f").tag, TAG_NATIVE);
    EXPECT_EQ(Call("f", "get").as.integer, 'a');
    // The get above left the position at 1, so X replaces the b.
    EXPECT_EQ(Call("f", "put", {Value::Integer('X')}).as.boolean, 1u);  // opened r+b
    // Closing brings the buffered X to disk before Contents looks.
    Call("f", "close");
    EXPECT_EQ(Contents(PathOf("existing")), "aXc");

    EXPECT_EQ(Construct("FileStream", {Str(PathOf("missing"))}).tag, TAG_NULL);
    // Three ways to get null: an argument of the wrong type, one argument too many, and a mode
    // that does not start with r, w or a.
    EXPECT_EQ(Construct("Stream", {Value::Integer(1)}).tag, TAG_NULL);
    EXPECT_EQ(Construct("Stream", {Str(PathOf("x")), Str("w"), Str("extra")}).tag, TAG_NULL);
    EXPECT_EQ(Construct("Stream", {Str(PathOf("x")), Str("nonsense")}).tag, TAG_NULL);
    // Stream and FileStream are one class.
    Global("g") = Construct("Stream", {Str(PathOf("new")), Str("w+t")});
    ASSERT_EQ(Global("g").tag, TAG_NATIVE);
    EXPECT_EQ(Global("g").as.native->cls, Global("FileStream").as.native->cls);
    EXPECT_EQ(Text(Call("g", "toString")), "[object FileStream]");
    // Asks the class object, which has no stream behind it.
    EXPECT_EQ(Text(Call("Stream", "toString")), "[object FileStream]");
}

TEST_F(FileStreamClassTest, WritesMatchStringStreamAndAcceptStreams) {
    Global("f") = Construct("FileStream", {Str(PathOf("out")), Str("w+")});
    Global("ss") = Construct("StringStream");
    const std::initializer_list<Value> values = {Value::Integer(1), Value::Boolean(true), Value::Number(2.5), Str("ab")};
    Call("ss", "write", values);
    Call("f", "write", values);
    // A StringStream argument adds its whole content, which is why the expected text begins with
    // `first` twice.
    Call("f", "write", {Global("ss")});
    Call("f", "writeLine", {Str("z")});
    Call("f", "writeString", {Value::Integer(42)});
    Call("f", "writeUnicodeString", {Str("\xe9")});
    Call("f", "putShort", {Value::Integer(0x1234)});
    Call("f", "putFloat", {Value::Number(0.5)});
    EXPECT_EQ(Call("f", "flush").as.boolean, 1u);
    const std::string first(StringStreamContent(Global("ss"))->begin(), StringStreamContent(Global("ss"))->end());
    // The last 11 bytes are the 00 that ends "42", E9 00 and a zero unit for the wide string, 34
    // 12 for the short, and 00 00 00 3F for 0.5. The explicit length is needed because the literal
    // contains zeros.
    EXPECT_EQ(Contents(PathOf("out")),
              first + first + "z\r\n42" + std::string("\0\xe9\0\0\0\x34\x12\0\0\0\x3f", 11));

    Set(Global("f"), "pos", Value::Integer(0));
    EXPECT_EQ(Call("f", "getLong").as.integer, 1);
    // The integer and the Boolean fill bytes 0 to 7, so the double starts at 8, which is what 8.7
    // is cut to. It ends at 16, where "ab" begins.
    Set(Global("f"), "pos", Value::Number(8.7));
    EXPECT_EQ(Call("f", "getDouble").as.real, 2.5);
    EXPECT_EQ(Get(Global("f"), "pos").as.integer, 16);
    Global("part") = Call("f", "read", {Value::Integer(2)});
    EXPECT_EQ(*StringStreamContent(Global("part")), (streams::Bytes{'a', 'b'}));
    // Asking for no bytes gives undefined, not an empty stream.
    EXPECT_EQ(Call("f", "read", {Value::Integer(0)}).tag, TAG_UNDEFINED);
}

TEST_F(FileStreamClassTest, ReadsEofAndLength) {
    // 17 bytes: "hi" and its 00, the unit 41 00 with a zero unit, one spare 00, "line" with CR LF,
    // and "end" without a line end.
    std::ofstream(PathOf("data"), std::ios::binary) << std::string("hi\0\x41\0\0\0\0line\r\nend", 17);
    Global("f") = Construct("FileStream", {Str(PathOf("data")), Str("rt")});
    EXPECT_EQ(Text(Call("f", "readString")), "hi");
    EXPECT_EQ(StringToWide(Call("f", "readUnicodeString")), u"A");
    // The spare 00 comes back as the number 0, distinct from the -1 at the end.
    EXPECT_EQ(Call("f", "get").as.integer, 0);
    EXPECT_EQ(Text(Call("f", "readLine")), "line");
    // Still false, since the flag is set only by a read that runs into the end. The next readLine
    // does so while looking for an LF after "end".
    EXPECT_EQ(Get(Global("f"), "eof").as.boolean, 0u);
    EXPECT_EQ(Text(Call("f", "readLine")), "end");
    EXPECT_EQ(Get(Global("f"), "eof").as.boolean, 1u);
    EXPECT_EQ(Call("f", "get").as.integer, -1);
    EXPECT_EQ(Get(Global("f"), "length").as.integer, 17);
    EXPECT_EQ(Call("f", "put", {Str("x")}).tag, TAG_UNDEFINED);  // integers only
    // No argument gives false; a one-character string is accepted as a byte and can be read back
    // even after the end was reached.
    EXPECT_EQ(Call("f", "unget").as.boolean, 0u);
    EXPECT_EQ(Call("f", "unget", {Str("q")}).as.boolean, 1u);
    EXPECT_EQ(Call("f", "get").as.integer, 'q');
}

TEST_F(FileStreamClassTest, SettingALargerLengthDoesNothingASmallerOneTruncates) {
    std::ofstream(PathOf("data"), std::ios::binary) << "0123456789";
    Global("f") = Construct("FileStream", {Str(PathOf("data"))});
    // Neither assignment changes anything: shrink turns down 50 because it is above 10, and the
    // property code drops -1 before calling it.
    Set(Global("f"), "length", Value::Integer(50));
    Set(Global("f"), "length", Value::Integer(-1));
    EXPECT_EQ(Get(Global("f"), "length").as.integer, 10);
    Set(Global("f"), "length", Value::Integer(3));
    // Shortening also moves the position to the start.
    EXPECT_EQ(Get(Global("f"), "pos").as.integer, 0);
    Call("f", "close");
    EXPECT_EQ(Contents(PathOf("data")), "012");
}

TEST_F(FileStreamClassTest, TemporaryFileAndClosedObject) {
    Global("t") = Construct("FileStream");
    ASSERT_EQ(Global("t").tag, TAG_NATIVE);
    Call("t", "write", {Str("scratch")});
    Set(Global("t"), "pos", Value::Integer(0));
    EXPECT_EQ(Text(Call("t", "readLine")), "scratch");
    Call("t", "close");
    // CallMethod is used directly because the fixture's Call expects success. The count of 1
    // covers just the leading cell, so no arguments are passed.
    const Value none = Value::Integer(0);
    EXPECT_EQ(CallMethod(*engine, Global("t"), "get", 1, &none), 0);
    EXPECT_EQ(Text(Call("t", "toString")), "[object FileStream]");
    // The property code does not handle a closed object, so the value stays undefined.
    EXPECT_EQ(Get(Global("t"), "pos").tag, TAG_UNDEFINED);
}

} // namespace
} // namespace lumox
