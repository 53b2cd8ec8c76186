// The data codec: what stored bytes read as by type, and what script values pack into.
#include "hostlib/registry/reg_value_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace lumox::registry {
namespace {

using Texts = std::vector<std::string>;

// Takes a string_view so that the 0 bytes inside the "..."s literals are kept; a plain char
// pointer would end at the first one.
Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

// One row of the reading table; `what` is printed on failure, since the raw bytes alone would not
// say which rule broke.
struct ReadCase {
    const char* what;
    std::uint32_t type;
    Bytes data;
    DataReading expected;
};

TEST(RegValueCodec, ReadsDataByType) {
    using namespace std::string_literals;
    // An empty {} as the expected value is the monostate reading, which differs from an empty
    // string: a lone 0 byte under kTypeString gives "", while empty data gives nothing. The short
    // DWORD rows check that 2 or 3 bytes are refused rather than padded.
    const ReadCase cases[] = {
        {"empty data of any type", kTypeString, {}, {}},
        {"empty binary", kTypeBinary, {}, {}},
        {"binary keeps every byte", kTypeBinary, B("a\0b\0"s), "a\0b\0"s},
        {"none as binary", kTypeNone, B("xy"), "xy"s},
        {"link as binary", kTypeLink, B("l\0"s), "l\0"s},
        {"string stops at its 0 byte", kTypeString, B("text\0rest"s), "text"s},
        {"string without a terminator ends with the data", kTypeString, B("abc"), "abc"s},
        {"a lone 0 byte is the empty string", kTypeString, B("\0"s), ""s},
        {"expand string is not expanded", kTypeExpandString, B("%PATH%\0"s), "%PATH%"s},
        {"resource list as a string", kTypeResourceList, B("r\0"s), "r"s},
        {"dword little-endian unsigned", kTypeDword, {0xFF, 0xFF, 0xFF, 0xFF}, std::int64_t{4294967295}},
        {"dword of 1", kTypeDword, {1, 0, 0, 0}, std::int64_t{1}},
        {"dword reads its first 4 bytes", kTypeDword, {2, 0, 0, 0, 9, 9}, std::int64_t{2}},
        {"dword of 2 bytes", kTypeDword, {1, 2}, {}},
        {"big-endian dword is the same bytes signed", kTypeDwordBigEndian, {0xFF, 0xFF, 0xFF, 0xFF}, std::int64_t{-1}},
        {"big-endian dword is not swapped", kTypeDwordBigEndian, {1, 0, 0, 0}, std::int64_t{1}},
        {"big-endian dword of 3 bytes", kTypeDwordBigEndian, {1, 2, 3}, {}},
        {"list up to its empty string", kTypeMultiString, B("one\0two\0\0three\0\0"s), Texts{"one", "two"}},
        {"list with one closing 0 byte", kTypeMultiString, B("one\0two\0"s), Texts{"one", "two"}},
        {"list without any terminator", kTypeMultiString, B("one\0two"s), Texts{"one", "two"}},
        {"empty list", kTypeMultiString, B("\0\0"s), {}},
        {"list of a lone 0 byte", kTypeMultiString, B("\0"s), {}},
        {"qword", 11, {1, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"unknown type", 99, B("abc"), {}},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(ReadData(c.type, c.data), c.expected) << c.what;
}

TEST(RegValueCodec, PacksValuesByKind) {
    using namespace std::string_literals;
    double half = 0.5;
    // The expected bytes are copied from a double in memory, as PackFloat does it, so the check
    // does not depend on the byte order of the machine.
    Bytes halfBytes(sizeof half);
    std::memcpy(halfBytes.data(), &half, sizeof half);

    EXPECT_EQ(PackInteger(4294967295), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    // The value needs 5 bytes; the top one, 0x11, is dropped and the rest come out lowest first.
    EXPECT_EQ(PackInteger(0x1122334455), (Bytes{0x55, 0x44, 0x33, 0x22})) << "low 32 bits";
    EXPECT_EQ(PackInteger(-2), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(PackFloat(0.5), halfBytes);
    EXPECT_EQ(PackText("abc"), B("abc")) << "no terminator";
    EXPECT_EQ(PackText(""), Bytes{});

    // Holds every alternative of PackedElement. The monostate must add no bytes at all, while the
    // empty string still adds its 0 byte, which is the last one pushed to `expected`.
    const PackedElement mixed[] = {std::string("one"), std::int64_t{1}, std::monostate{}, 0.5, std::string("")};
    Bytes expected = B("one\0"s);
    for (const std::uint8_t byte : {1, 0, 0, 0}) expected.push_back(byte);
    for (const std::uint8_t byte : halfBytes) expected.push_back(byte);
    expected.push_back(0);
    EXPECT_EQ(PackElements(mixed), expected);
    EXPECT_EQ(PackElements({}), Bytes{});
}

TEST(RegValueCodec, StringListEndsInTwoZeroBytes) {
    using namespace std::string_literals;
    // Pairs of data before and after. The third row is already closed and must stay as it is; the
    // others lack one or two zeros.
    const std::pair<Bytes, Bytes> cases[] = {
        {B("a\0b\0"s), B("a\0b\0\0"s)},
        {B("a\0b"s), B("a\0b\0\0"s)},
        {B("a\0\0"s), B("a\0\0"s)},
        {B("\0"s), B("\0\0"s)},
        {{}, B("\0\0"s)},
    };
    // Copies each pair, because EndAsStringList changes its argument in place and the table is
    // const.
    for (auto [data, expected] : cases) {
        EndAsStringList(data);
        EXPECT_EQ(data, expected);
    }
}

// Packing gives "first\0second\0" and the closing step adds one more 0 byte, where the list
// reading stops. The DWORD check shows that the largest 32-bit value comes back positive.
TEST(RegValueCodec, PackedListsReadBack) {
    const PackedElement texts[] = {std::string("first"), std::string("second")};
    Bytes data = PackElements(texts);
    EndAsStringList(data);
    EXPECT_EQ(ReadData(kTypeMultiString, data), (DataReading{Texts{"first", "second"}}));
    EXPECT_EQ(ReadData(kTypeDword, PackInteger(std::numeric_limits<std::uint32_t>::max())),
              (DataReading{std::int64_t{4294967295}}));
}

} // namespace
} // namespace lumox::registry
