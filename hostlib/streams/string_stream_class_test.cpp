// StringStream as scripts reach it: byte layouts of the write and read members, lines, the whole
// content operations, positions, closing, and the operations other classes use.
#include "hostlib/streams/string_stream_class.h"

#include "engine/binding/native_class.h"
#include "hostlib/streams/stream_classes.h"
#include "hostlib/testing/host_class_test.h"

#include <fstream>
#include <iterator>

namespace lumox {
namespace {

// Each test starts with an empty, open StringStream in the script global `s`, built by SetUp. `S`
// calls a method on it, `Bytes` fetches the content of a named stream, and `Int` unwraps an
// integer result while checking its tag.
class StringStreamClassTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        // The registry is filled before the base SetUp runs, and the object is constructed after
        // it, when `StringStream` can be found by name.
        RegisterStreamClasses(registry);
        HostClassTest::SetUp();
        Global("s") = Construct("StringStream");
    }
    Value S(std::string_view method, std::initializer_list<Value> args = {}) { return Call("s", method, args); }
    // Returns a copy, so a snapshot taken here doesn't change with later writes. A value that
    // isn't an open stream fails the expectation and yields an empty vector, which lets the test
    // go on without dereferencing null.
    std::vector<std::uint8_t> Bytes(std::string_view global = "s") {
        const streams::Bytes* content = StringStreamContent(Global(global));
        EXPECT_NE(content, nullptr);
        return content != nullptr ? *content : std::vector<std::uint8_t>{};
    }
    std::int64_t Int(const Value& v) {
        EXPECT_EQ(v.tag, TAG_INTEGER);
        return v.as.integer;
    }
};

TEST_F(StringStreamClassTest, WriteLaysOutEachValueKind) {
    S("write", {Value::Integer(1), Value::Boolean(true), Value::Number(2.5), Str("ab"), Value::Null()});
    // Integer and boolean take four bytes each, the number eight (2.5 is 0x4004000000000000, low
    // byte first), and the string its two characters with no terminator. Null adds nothing, so the
    // total is 4 + 4 + 8 + 2 = 18.
    EXPECT_EQ(Bytes(), (std::vector<std::uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0x40, 'a', 'b'}));
    EXPECT_EQ(Int(Get(Global("s"), "length")), 18);
    S("writeLine", {Value::Integer(-2)});
    // Unlike `write`, this turns each argument into text and ends each with a zero byte, so 7
    // becomes '7', 0.
    S("writeString", {Str("x"), Value::Integer(7)});
    // Only the low byte of an integer is kept (0x141 gives 0x41), and only the first character of
    // a string.
    S("put", {Value::Integer(0x141)});
    S("put", {Str("Zed")});
    S("putShort", {Value::Integer(-2)});
    const auto all = Bytes();
    // Skips the 18 bytes checked above and compares what the later calls appended.
    EXPECT_EQ(std::vector<std::uint8_t>(all.begin() + 18, all.end()),
              (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, '\r', '\n', 'x', 0, '7', 0, 0x41, 'Z', 0xFE, 0xFF}));
}

TEST_F(StringStreamClassTest, ReadsGiveBackWhatWasWritten) {
    S("putShort", {Value::Integer(-300)});
    S("write", {Value::Integer(-70000), Value::Number(-0.125)});
    S("putFloat", {Value::Number(1.5)});
    S("writeString", {Str("caf\xe9")});
    S("writeUnicodeString", {StringFromWide(*engine, u"\u20ac\u0416")});
    // The stream stores no type marks, so the reads must follow the order and widths of the
    // writes. The fractions used have exact binary forms, which is why they can be compared with
    // ==.
    EXPECT_EQ(Int(S("getShort")), -300);
    EXPECT_EQ(Int(S("getLong")), -70000);
    EXPECT_EQ(S("getDouble").as.real, -0.125);
    EXPECT_EQ(S("getFloat").as.real, 1.5);
    EXPECT_EQ(Text(S("readString")), "caf\xe9");
    EXPECT_EQ(StringToWide(S("readUnicodeString")), u"\u20ac\u0416");
    // Reading the last terminator reaches the end without setting eof; it takes a read that finds
    // nothing, like the `get` below.
    EXPECT_EQ(Get(Global("s"), "eof").as.boolean, 0u);
    EXPECT_EQ(Int(S("get")), -1);
    EXPECT_EQ(Get(Global("s"), "eof").as.boolean, 1u);
    Set(Global("s"), "getPos", Value::Number(2.9));  // truncated to 2; clears eof
    EXPECT_EQ(Get(Global("s"), "eof").as.boolean, 0u);
    EXPECT_EQ(Int(Get(Global("s"), "getPos")), 2);
    Set(Global("s"), "getPos", Value::Integer(-1));  // ignored
    EXPECT_EQ(Int(Get(Global("s"), "getPos")), 2);
    // Offset 2 lies just past the two bytes of -300, so the four-byte integer written second is
    // read again.
    EXPECT_EQ(Int(S("getLong")), -70000);
}

TEST_F(StringStreamClassTest, ShortReadsTakeWhatIsThereAndSetEof) {
    S("put", {Value::Integer(0x34)});
    S("put", {Value::Integer(0x12)});
    S("put", {Value::Integer(0x01)});
    // The bytes 0x34, 0x12, 0x01 are taken low byte first and the missing fourth counts as 0. At
    // the end, the text reads below give empty strings, not null or undefined.
    EXPECT_EQ(Int(S("getLong")), 0x00011234);
    EXPECT_EQ(Get(Global("s"), "eof").as.boolean, 1u);
    EXPECT_EQ(Text(S("readLine")), "");
    EXPECT_EQ(Text(S("readString")), "");
}

TEST_F(StringStreamClassTest, ReadLineEndsAtLfCrLfOrTheEnd) {
    S("write", {Str("a\r\nb\nc\rd\r")});
    // The CR before an LF belongs to the line end, while the lone CRs in "c\rd\r" are dropped,
    // leaving "cd". The fourth read finds no data and gives an empty string.
    for (const char* line : {"a", "b", "cd", ""}) EXPECT_EQ(Text(S("readLine")), line);
}

TEST_F(StringStreamClassTest, ReadGivesANewStreamOfAtMostCountBytes) {
    S("write", {Str("hello")});
    // Reading moves the position of `s` on by two, so the next read starts at the first 'l'.
    Global("part") = S("read", {Value::Integer(2)});
    EXPECT_EQ(Bytes("part"), (std::vector<std::uint8_t>{'h', 'e'}));
    Global("rest") = S("read", {Value::Integer(std::int64_t(1) << 40)});  // never allocated
    EXPECT_EQ(Bytes("rest"), (std::vector<std::uint8_t>{'l', 'l', 'o'}));
    // The count must be a positive integer value: a numeric string is refused, and so is 2.0,
    // because its tag is that of a number. Leaving the count out is refused as well.
    for (const Value& bad : {Value::Integer(0), Value::Integer(-5), Str("3"), Value::Number(2.0)}) {
        EXPECT_EQ(S("read", {bad}).tag, TAG_UNDEFINED);
    }
    EXPECT_EQ(S("read").tag, TAG_UNDEFINED);
}

TEST_F(StringStreamClassTest, CompressUncompressAndCrcOverTheWholeContent) {
    S("write", {Str("abc")});
    // Moves the read position to 1; the later `get` returning 'b' shows that crc, compress and
    // uncompress didn't move it.
    S("get");  // positions are left as they were by the whole-content operations
    EXPECT_EQ(Int(Get(Global("s"), "crc")), 0x352441C2);
    Global("packed") = S("compress");
    ASSERT_TRUE(IsStringStreamValue(Global("packed")));
    EXPECT_EQ(Bytes("packed")[0], 0x78);
    Global("again") = Call("packed", "uncompress");
    EXPECT_EQ(Bytes("again"), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(Int(S("get")), 'b');
    EXPECT_EQ(S("uncompress").tag, TAG_NULL);  // not a zlib stream
    // 42 is outside zlib's level range, so compression fails and the script gets null.
    EXPECT_EQ(S("compress", {Value::Integer(42)}).tag, TAG_NULL);
    Global("fast") = S("compress", {Value::Integer(1)});
    Global("fastBack") = Call("fast", "uncompress");
    EXPECT_EQ(Bytes("fastBack"), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

TEST_F(StringStreamClassTest, TruncatedCompressedDataGivesNull) {
    S("write", {Str("some text that compresses, some text that compresses")});
    Global("packed") = S("compress");
    streams::Bytes half = Bytes("packed");
    // The first half keeps a valid zlib header, so the failure comes from the input running out
    // before the stream's end mark and checksum.
    half.resize(half.size() / 2);
    Global("half") = NewStringStreamValue(*engine, half);
    EXPECT_EQ(Call("half", "uncompress").tag, TAG_NULL);
}

TEST_F(StringStreamClassTest, LengthGrowsWithZeroBytesOnly) {
    S("write", {Str("ab")});
    Set(Global("s"), "length", Value::Integer(5));
    EXPECT_EQ(Bytes(), (std::vector<std::uint8_t>{'a', 'b', 0, 0, 0}));
    // Lengths below the present one are ignored, negative ones too, so nothing is cut off and the
    // length stays 5.
    Set(Global("s"), "length", Value::Integer(1));
    Set(Global("s"), "length", Value::Integer(-1));
    EXPECT_EQ(Int(Get(Global("s"), "length")), 5);
    // Moves the write position back into the data, so `put` overwrites the 'b' instead of
    // appending. The expected string is built with its length because it contains zero bytes.
    Set(Global("s"), "putPos", Value::Integer(1));
    S("put", {Str("X")});
    EXPECT_EQ(Text(S("toString")), std::string("aX\0\0\0", 5));
}

TEST_F(StringStreamClassTest, UngetStepsBackOrPutsAByteBack) {
    S("write", {Str("xy")});
    EXPECT_EQ(Int(S("get")), 'x');
    S("unget");
    EXPECT_EQ(Int(S("get")), 'x');
    // With an argument, unget steps back and also replaces the byte there, so the 'x' in the
    // content becomes 'q'.
    S("unget", {Str("q")});
    EXPECT_EQ(Int(S("get")), 'q');
}

TEST_F(StringStreamClassTest, ModeLimitsTheDirectionAndConstantsAreBound) {
    EXPECT_EQ(Global("$STREAM_IN").as.integer, 1);
    EXPECT_EQ(Global("$STREAM_OUT").as.integer, 2);
    EXPECT_EQ(Global("$STREAM_EOF").as.integer, -1);
    Global("r") = Construct("StringStream", {Value::Integer(1)});
    // A stream opened with mode 1 drops the write, leaving its content empty.
    Call("r", "write", {Str("nothing")});
    EXPECT_EQ(Bytes("r").size(), 0u);
    // Called as a function, the class makes a stream too.
    const Value args[] = {Value::Integer(1), Value::Integer(2)};
    // The made object is left in `lastResult`. The arguments 1 and 2 aren't combined into a
    // two-way mode: the stream takes the write below, yet `get` gives -1 although two bytes are
    // there.
    ASSERT_EQ(CallByName(*engine, "StringStream", 2, args), 1);
    Global("w") = engine->lastResult;
    Call("w", "write", {Str("ok")});
    EXPECT_EQ(Int(Call("w", "get")), -1);
    EXPECT_EQ(Bytes("w").size(), 2u);
}

TEST_F(StringStreamClassTest, ClosedStreamAnswersOnlyToString) {
    S("write", {Str("abc")});
    EXPECT_EQ(Text(S("toString")), "abc");
    EXPECT_EQ(S("close").tag, TAG_UNDEFINED);
    EXPECT_EQ(Text(S("toString")), "[object StringStream]");
    EXPECT_EQ(Text(Call("StringStream", "toString")), "[object StringStream]");
    const Value none = Value::Integer(0);
    // A result of 0 means the closed object no longer handles the method; only toString still
    // answers, with the generic text that the class itself gives.
    EXPECT_EQ(CallMethod(*engine, Global("s"), "get", 1, &none), 0);
    EXPECT_EQ(StringStreamContent(Global("s")), nullptr);
    // Properties fall through to the object's own.
    Set(Global("s"), "length", Value::Integer(9));
    // With no stream behind the object, `length` is an ordinary property: it holds the 9 assigned
    // to it and resizes nothing.
    EXPECT_EQ(Int(Get(Global("s"), "length")), 9);
}

TEST_F(StringStreamClassTest, SaveToFileAndReadFromFile) {
    // The zero byte in the middle shows that saving and loading go by length and don't stop at a
    // terminator.
    S("write", {Str(std::string("bin\0ary", 7))});
    S("saveToFile", {Str(PathOf("out.bin"))});
    Global("back") = Call("StringStream", "readFromFile", {Str(PathOf("out.bin"))});
    EXPECT_EQ(Bytes("back"), Bytes());
    // Called on an instance, readFromFile still returns a new stream, just as it does on the
    // class.
    Global("viaInstance") = S("readFromFile", {Str(PathOf("out.bin"))});
    EXPECT_EQ(Bytes("viaInstance").size(), 7u);
    EXPECT_EQ(Int(Call("back", "get")), 'b');
    EXPECT_EQ(Call("StringStream", "readFromFile", {Str(PathOf("missing"))}).tag, TAG_UNDEFINED);
    EXPECT_EQ(Call("StringStream", "readFromFile", {Value::Integer(3)}).tag, TAG_UNDEFINED);
}

// A value whose toString deletes the stream being written to.
struct Saboteur {
    // Handles only toString and answers 0 for other methods. It destroys the instance behind the
    // global `s`, then returns ordinary text, so the caller is left with a valid string to write
    // but no stream to write it to.
    static int Invoke(Engine& engine, NativeClass*, void*, SymbolId method, Value& result, Value*) {
        if (method != engine.idToString) return 0;
        DestroyInstance(engine.globals.cells[Intern(engine, "s")].as.native);
        result = StringFromAnsi(engine, "late");
        return 1;
    }
};

TEST_F(StringStreamClassTest, StreamDeletedByAConversionDuringWriteStringIsNotTouched) {
    NativeClass* cls = NewClass(*engine);
    cls->invoke = Saboteur::Invoke;
    BindClassObject(*engine, "saboteur", cls);
    // The first argument's conversion removes the stream. "more" follows so that writeString still
    // has work left when it must notice this and stop.
    S("writeString", {Global("saboteur"), Str("more")});
    // The script object outlives its stream; its null instance pointer is what tells that the
    // stream is gone.
    EXPECT_EQ(Global("s").as.native->instance, nullptr);
}

TEST_F(StringStreamClassTest, OtherClassesHandBytesThroughStreams) {
    Global("made") = NewStringStreamValue(*engine, {1, 2, 3});
    EXPECT_EQ(Int(Call("made", "get")), 1);
    EXPECT_EQ(Bytes("made"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(StringStreamContent(Str("no stream")), nullptr);
    // The class is looked up by its global name at the time of the call, so overwriting the global
    // is enough to make creation return null.
    Global("StringStream") = Value::Null();  // a script replaced the class: nothing to make
    EXPECT_EQ(NewStringStreamValue(*engine, {1}).tag, TAG_NULL);
}

} // namespace
} // namespace lumox
