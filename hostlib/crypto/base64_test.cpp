#include "hostlib/crypto/base64.h"

#include <gtest/gtest.h>

namespace lumox::crypto {
namespace {

// RFC 4648, section 10.
const std::pair<std::string, std::string> kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    for (const auto& [plain, encoded] : kRfcVectors) {
        EXPECT_EQ(base64Encode(asBytes(plain)), encoded);
        const auto decoded = base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(text(*decoded), plain);
    }
}

TEST(Base64, UsesTheWholeAlphabet) {
    // 256 bytes make 85 full groups and one byte over, so this also covers a padded end in a
    // longer text.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = std::uint8_t(i);
    const std::string encoded = base64Encode(all);
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);
    EXPECT_EQ(base64Decode(encoded), all);
}

TEST(Base64, AcceptsMissingPadding) {
    EXPECT_EQ(text(*base64Decode("Zg")), "f");
    EXPECT_EQ(text(*base64Decode("Zm8")), "fo");
}

TEST(Base64, RejectsMalformedText) {
    // The cases include a lone sextet ("Z", "Zm9vY"), incomplete padding ("Zg="), data after
    // padding ("Zg==Zg=="), a line break in the default mode, and bytes above 0x7f.
    for (const char* bad : {"Zm9v!", "Zm 9v", "Z", "Zm9vY", "Z===", "Zg=", "Zg==Zg==", "=Zg=",
                            "Zm9v=", "Zm\n9v", "\xc3\xa9Zm9"}) {
        EXPECT_FALSE(base64Decode(bad)) << bad;
    }
}

TEST(Base64, SkipsLineBreaksOnlyWhenAsked) {
    // The breaks fall between two groups here and after the padding below; a space is still
    // refused in Skip mode.
    EXPECT_EQ(text(*base64Decode("Zm9v\r\nYmFy", Base64LineBreaks::Skip)), "foobar");
    EXPECT_EQ(text(*base64Decode("Zm9vYg==\r\n", Base64LineBreaks::Skip)), "foob");
    EXPECT_FALSE(base64Decode("Zm9v YmFy", Base64LineBreaks::Skip));
}

TEST(Base64, SkipsSpacesAndTabsBetweenGroupsWhenAsked) {
    EXPECT_EQ(text(*base64Decode(" Zm9v\tYmFy \r\n Zg==\t\r\n", Base64LineBreaks::SkipWhiteSpace)), "foobarf");
    EXPECT_FALSE(base64Decode("Zm9v!YmFy", Base64LineBreaks::SkipWhiteSpace));
    EXPECT_FALSE(base64Decode("Zg== Zg==", Base64LineBreaks::SkipWhiteSpace));
}

} // namespace
} // namespace lumox::crypto
