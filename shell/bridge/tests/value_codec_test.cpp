// The XML value encoding in both directions and the reading of invoke requests.
#include "engine/arrays/array_record.h"
#include "engine/objects/script_object.h"
#include "shell/bridge/flash_request.h"
#include "shell/bridge/reference_table.h"
#include "shell/bridge/tests/codec_test_support.h"
#include "shell/bridge/value_decoder.h"
#include "shell/bridge/value_encoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace lumox::bridge {
namespace {

using testing::CodecTest;
using testing::Narrow;
using testing::Wide;

// Adds a reference table and short builders to the codec fixture, so that a test can state a value
// and its expected XML on one line.
class ValueCodecTest : public CodecTest {
protected:
    void SetUp() override {
        CodecTest::SetUp();
        // The table takes the engine, which is ready only after the base SetUp. It is therefore
        // held in an optional and built here instead of in a constructor.
        references.emplace(*engine);
    }
    // Narrow turns each unit above ASCII into '?', so expected texts in these tests can tell only
    // ASCII characters apart.
    std::string Encode(const Value& v) { return Narrow(encodeValue(*engine, v, &*references)); }
    // The decoded value of an element text, re-encoded; "fails" when decoding fails.
    std::string Decoded(std::string_view xml) {
        // Text the XML reader rejects gives "unparsed", so a case expecting "fails" cannot pass
        // merely because its XML is malformed.
        const auto root = xml::parse(Wide(xml));
        if (!root) return "unparsed";
        Value v;
        if (!decodeValue(*engine, *root, v)) return "fails";
        return Encode(v);
    }
    // Properties are put in the order of the list, and the expected XML relies on the encoder
    // writing them in that order.
    Value Obj(std::initializer_list<std::pair<const char*, Value>> properties) {
        ScriptObject* o = NewObject(*engine);
        for (const auto& [name, value] : properties) ObjectPut(*engine, o, Sym(name), value);
        return Value::Object(o);
    }
    // Each element carries its own index, so a test can leave gaps or start far from zero.
    Value Arr(std::initializer_list<std::pair<std::uint64_t, Value>> elements) {
        ArrayRecord* a = NewArray(*engine);
        for (const auto& [index, value] : elements) ArrayPut(*engine, a, index, value);
        return Value::Array(a);
    }

    std::optional<ReferenceTable> references;
};

TEST_F(ValueCodecTest, EncodesEveryKindOfValue) {
    struct Case {
        std::function<Value()> make;
        std::string xml;
    };
    // Each value is made by a function when its case runs, so the table holds no engine values
    // while other cases allocate. The index 5000000000 keeps all its digits, whereas an integer
    // value of that size would be cut to 32 bits. The text "&lt;" becomes "&amp;lt;", which shows
    // that input resembling an entity is escaped like other text.
    const Case cases[] = {
        {[] { return Value::Undefined(); }, "<undefined/>"},
        {[] { return Value::Null(); }, "<null/>"},
        {[] { return Value::Boolean(true); }, "<true/>"},
        {[] { return Value::Boolean(false); }, "<false/>"},
        {[] { return Value::Integer(-42); }, "<number>-42</number>"},
        // Integers cross as their low 32 bits, signed.
        {[] { return Value::Integer((std::int64_t{1} << 32) + 1); }, "<number>1</number>"},
        {[] { return Value::Integer(0xFFFFFFFFll); }, "<number>-1</number>"},
        {[] { return Value::Number(3.14159265); }, "<number>3.14159</number>"},
        {[] { return Value::Number(1e21); }, "<number>1e+021</number>"},
        {[] { return Value::NaN(); }, "<number>NaN</number>"},
        {[&] { return Str("a<b"); }, "<string>a&lt;b</string>"},
        {[&] { return Str("&<>\"'"); }, "<string>&amp;&lt;&gt;&quot;&apos;</string>"},
        {[&] { return Str("&lt;"); }, "<string>&amp;lt;</string>"},
        {[&] { return Str(""); }, "<string>null</string>"},
        {[&] { return Arr({}); }, "<array></array>"},
        {[&] { return Arr({{0, Value::Integer(1)}, {1, Str("x")}}); },
         "<array><property id=\"0\"><number>1</number></property>"
         "<property id=\"1\"><string>x</string></property></array>"},
        {[&] { return Arr({{5000000000ull, Value::Null()}}); },
         "<array><property id=\"5000000000\"><null/></property></array>"},
        {[&] { return Obj({{"b", Value::Integer(2)}, {"a\"q", Value::Boolean(true)}}); },
         "<object><property id=\"b\"><number>2</number></property>"
         "<property id=\"a&quot;q\"><true/></property></object>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Encode(c.make()), c.xml);
}

TEST_F(ValueCodecTest, AValueAlreadyOnThePathIsWrittenAsNull) {
    Value outer = Obj({});
    Value inner = Arr({});
    // The links form both kinds of cycle: each container holds itself, and the two hold each
    // other. While the inner array is written the path is outer, inner, so both of its elements
    // are found there and become null.
    ObjectPut(*engine, outer.as.object, Sym("self"), outer);
    ObjectPut(*engine, outer.as.object, Sym("list"), inner);
    ArrayPut(*engine, inner.as.array, 0, outer);
    ArrayPut(*engine, inner.as.array, 1, inner);
    EXPECT_EQ(Encode(outer), "<object><property id=\"self\"><null/></property><property id=\"list\"><array>"
                             "<property id=\"0\"><null/></property><property id=\"1\"><null/></property>"
                             "</array></property></object>");
    // The same value twice side by side is no cycle.
    Value twice = Arr({{0, inner}, {1, inner}});
    // The value in twice refers to the same array record, so clearing it here is seen through both
    // elements. The second visit must write an empty array and not null, because the first visit
    // has already left the path.
    ArrayClear(*engine, inner.as.array);
    EXPECT_EQ(Encode(twice), "<array><property id=\"0\"><array></array></property>"
                             "<property id=\"1\"><array></array></property></array>");
}

TEST_F(ValueCodecTest, VeryDeepValuesEndInNull) {
    Value root = Arr({});
    Value level = root;
    // The chain is built with a loop, so only the encoder's recursion is put to the test. Without
    // a depth limit it would nest 100000 calls deep.
    for (int i = 0; i < 100000; ++i) {
        Value next = Arr({});
        ArrayPut(*engine, level.as.array, 0, next);
        level = next;
    }
    const std::string xml = Encode(root);
    std::size_t opened = 0;
    // The search text does not match closing tags, so this counts opened arrays only. The array
    // just past the limit is written as null, which the last check looks for.
    for (std::size_t at = xml.find("<array>"); at != std::string::npos; at = xml.find("<array>", at + 1)) ++opened;
    EXPECT_EQ(opened, kMaxEncodeDepth);
    EXPECT_NE(xml.find("<null/>"), std::string::npos);
}

TEST_F(ValueCodecTest, DecodesEveryElement) {
    // Each pair is an input and the text it gives after decoding and encoding again. An exponent
    // may be marked with D, so 7D2 is 7 times 100. An empty string and the word null both come
    // back as null, because the encoding has one form for the two. In the long array case every
    // property is faulty in its own way, and the array itself still decodes.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<undefined/>", "<undefined/>"},
        {"<null/>", "<null/>"},
        {"<true/>", "<true/>"},
        {"<false/>", "<false/>"},
        {"<number></number>", "<number>0</number>"},
        {"<number>17</number>", "<number>17</number>"},
        {"<number>-3</number>", "<number>-3</number>"},
        {"<number>2.5</number>", "<number>2.5</number>"},
        {"<number>1e3</number>", "<number>1000</number>"},
        {"<number>7D2</number>", "<number>700</number>"},
        {"<number>.5</number>", "<number>0.5</number>"},
        // Past 64 bits the text is read as a double.
        {"<number>123456789012345678901234567890</number>", "<number>1.23457e+029</number>"},
        {"<number>abc</number>", "<number>NaN</number>"},
        {"<number>12abc</number>", "<number>12</number>"},
        {"<string>a&lt;b</string>", "<string>a&lt;b</string>"},
        {"<string></string>", "<string>null</string>"},
        {"<string/>", "<string>null</string>"},
        {"<string>null</string>", "<string>null</string>"},
        {"<array><property id=\"5\"><true/></property></array>", "<array><property id=\"5\"><true/></property></array>"},
        // Ids that are no non-negative integers, properties without id or value, and values that do
        // not decode are skipped.
        {"<array><property id=\"-1\"><true/></property><property id=\"x\"><true/></property>"
         "<property id=\"1.5\"><true/></property><property><true/></property><property id=\"2\"/>"
         "<property id=\"3\"><bogus/></property><other id=\"4\"><true/></other>"
         "<property id=\"99999999999999999999\"><true/></property></array>",
         "<array></array>"},
        {"<object><property id=\"name\"><string>x</string></property><property id=\"n\"><number>1</number>"
         "</property><property><null/></property></object>",
         "<object><property id=\"name\"><string>x</string></property>"
         "<property id=\"n\"><number>1</number></property></object>"},
        {"<bogus/>", "fails"},
        {"<invoke/>", "fails"},
    };
    for (const auto& [xml, expected] : cases) EXPECT_EQ(Decoded(xml), expected) << xml;
}

TEST_F(ValueCodecTest, EntitiesAreDecodedOnce) {
    Value v;
    // One pass turns &amp;lt; into the four characters &lt; and the other two entities into < and
    // a quote. A second pass would turn those four characters into another <.
    const auto root = xml::parse(u"<string>&amp;lt;&#60;&quot;</string>");
    ASSERT_TRUE(root);
    ASSERT_TRUE(decodeValue(*engine, *root, v));
    EXPECT_EQ(Text(v), "&lt;<\"");
}

TEST_F(ValueCodecTest, ArraysStaySparseAndTakeTheLargestIdPlusOne) {
    // A single property with id 5 gives length 6, and index 0 stays absent instead of being filled
    // with undefined.
    Value v = decodeReply(*engine, u"<array><property id=\"5\"><number>9</number></property></array>");
    ASSERT_EQ(v.tag, TAG_ARRAY);
    EXPECT_EQ(v.as.array->length, 6u);
    Value element;
    EXPECT_FALSE(ArrayGet(v.as.array, 0, element));
    ASSERT_TRUE(ArrayGet(v.as.array, 5, element));
    EXPECT_EQ(element.as.integer, 9);

    // The id is two below 2 to the power 63, so the length, one more, is the largest signed 64-bit
    // number. Storage that filled the gap could not hold this, and the list of present indexes
    // must contain just the one.
    Value huge = decodeReply(*engine, u"<array><property id=\"9223372036854775806\"><true/></property></array>");
    ASSERT_EQ(huge.tag, TAG_ARRAY);
    EXPECT_EQ(huge.as.array->length, 9223372036854775807ull);
    std::vector<std::uint64_t> present;
    ArrayPresentIndexes(huge.as.array, present);
    EXPECT_EQ(present, (std::vector<std::uint64_t>{9223372036854775806ull}));
}

TEST_F(ValueCodecTest, DecodingNestsAtMost256Levels) {
    // Each level adds two XML elements, an array and its property, so nested(100) is 200 elements
    // deep before the innermost true.
    auto nested = [](int levels) {
        std::u16string text;
        for (int i = 0; i < levels; ++i) text += u"<array><property id=\"0\">";
        text += u"<true/>";
        for (int i = 0; i < levels; ++i) text += u"</property></array>";
        return text;
    };
    EXPECT_EQ(decodeReply(*engine, nested(100)).tag, TAG_ARRAY);
    // Too deep for the reader or for the decoder: the reply is undefined as a whole.
    EXPECT_EQ(decodeReply(*engine, nested(300)).tag, TAG_UNDEFINED);
    // This tree is built by hand so that no limit of the XML reader can reject it first. Each pass
    // wraps the tree so far in a property and an array, from the inside out. With 257 arrays the
    // outermost is at depth 0 and the innermost at depth 256, which is the first depth refused.
    xml::Element deep{u"true", {}, {}};
    for (std::size_t i = 0; i < kMaxDecodeDepth + 1; ++i) {
        xml::Element property{u"property", {{u"id", u"0"}}, {}};
        property.content.push_back(xml::Node{false, {}, std::move(deep)});
        // The old content has been moved into the property, so deep is assigned a new array before
        // it is used again.
        deep = xml::Element{u"array", {}, {}};
        deep.content.push_back(xml::Node{false, {}, std::move(property)});
    }
    Value v;
    EXPECT_FALSE(decodeValue(*engine, deep, v));
}

TEST_F(ValueCodecTest, RepliesThatDoNotParseAreUndefined) {
    // The last text is well-formed and fails only in the decoder, because its element is unknown.
    // The caller gets undefined either way.
    for (std::u16string_view text : {u"", u"<number>1", u"text", u"<!DOCTYPE x><x/>", u"<bogus/>"}) {
        EXPECT_EQ(decodeReply(*engine, text).tag, TAG_UNDEFINED) << Narrow(text);
    }
    EXPECT_EQ(decodeReply(*engine, u"<number>4</number>").as.integer, 4);
}

TEST_F(ValueCodecTest, RequestsGiveTheNameAndTheArgumentArray) {
    // The unknown element between the arguments is dropped without leaving a gap, so "go" moves up
    // to position 2.
    FlashRequest request = parseRequest(
        *engine, u"<invoke name=\"lumox_call\" returntype=\"xml\"><arguments><number>3</number><bogus/>"
                 u"<string>go</string></arguments></invoke>");
    ASSERT_TRUE(request.name);
    EXPECT_EQ(Narrow(*request.name), "lumox_call");
    // Element 0 holds the number of arguments and the arguments start at 1, so the array has one
    // entry more than count() reports.
    ASSERT_EQ(request.arguments.size(), 3u);
    EXPECT_EQ(request.arguments[0].as.integer, 2);
    EXPECT_EQ(request.count(), 2u);
    EXPECT_EQ(request.arguments[1].as.integer, 3);
    EXPECT_EQ(Text(request.arguments[2]), "go");

    FlashRequest bare = parseRequest(*engine, u"<invoke name=\"f\"/>");
    ASSERT_TRUE(bare.name);
    EXPECT_EQ(bare.count(), 0u);

    // A missing name does not discard the arguments, so a caller has to test the name separately
    // from the count.
    FlashRequest nameless = parseRequest(*engine, u"<invoke><arguments><true/></arguments></invoke>");
    EXPECT_FALSE(nameless.name);
    EXPECT_EQ(nameless.count(), 1u);

    // A root that is a plain value and no invoke is taken as a single argument without a name.
    FlashRequest single = parseRequest(*engine, u"<string>v</string>");
    EXPECT_FALSE(single.name);
    ASSERT_EQ(single.count(), 1u);
    EXPECT_EQ(Text(single.arguments[1]), "v");

    for (std::u16string_view text : {u"", u"<invoke name='x'", u"<bogus/>"}) {
        FlashRequest broken = parseRequest(*engine, text);
        EXPECT_FALSE(broken.name);
        EXPECT_EQ(broken.count(), 0u);
    }
}

TEST_F(ValueCodecTest, InvokeRequestsForTheMovie) {
    const Value arguments[] = {Value::Integer(1), Str("x")};
    EXPECT_EQ(Narrow(buildInvoke(*engine, u"gotData", arguments, 2, &*references)),
              "<invoke name=\"gotData\" returntype=\"xml\"><arguments><number>1</number><string>x</string>"
              "</arguments></invoke>");
    // A null argument pointer is accepted with a count of 0, and the arguments element is still
    // written. The name goes into an attribute, so its quote must be escaped.
    EXPECT_EQ(Narrow(buildInvoke(*engine, u"a\"b", nullptr, 0, &*references)),
              "<invoke name=\"a&quot;b\" returntype=\"xml\"><arguments></arguments></invoke>");
}

TEST_F(ValueCodecTest, RoundTripsKeepTheValue) {
    // The parts are chosen to survive the encoding: 0.25 fits in six digits, and indexes 1 and 2
    // are left out to show that gaps stay gaps.
    Value v = Obj({{"list", Arr({{0, Str("a&b")}, {3, Value::Number(0.25)}})},
                   {"flag", Value::Boolean(false)},
                   {"nothing", Value::Null()}});
    const std::u16string first = encodeValue(*engine, v, &*references);
    const Value back = decodeReply(*engine, first);
    // Comparing the two texts checks the whole tree at once, including the order of properties.
    EXPECT_EQ(Narrow(encodeValue(*engine, back, &*references)), Narrow(first));
}

} // namespace
} // namespace lumox::bridge
