/*
 * Tests the text ciphers by round trips and at their edges: exact and partial blocks, empty text,
 * embedded NULs and invalid Base64. The Blowfish cases share the built-in data key, so only the
 * passphrase and the text vary.
 */
#include "hostlib/crypto/text_cipher.h"

#include "hostlib/crypto/base64.h"
#include "hostlib/crypto/builtin_keys.h"

#include <gtest/gtest.h>

namespace lumox::crypto {
namespace {

const TripleDesKey& dataKey() { return builtinDataKey(); }

TEST(TextCipher, BlowfishRoundTripsAndPadsToBlocks) {
    const std::string encoded = blowfishEncode("key", "123456789", dataKey());
    // Nine characters pad to two blocks, and Base64 turns 16 bytes into six groups of four
    // characters.
    EXPECT_EQ(encoded.size(), 24u);  // 16 bytes of ciphertext
    EXPECT_EQ(blowfishDecode("key", encoded, dataKey()), "123456789");
    // A wrong passphrase is not reported as such; deciphering just yields other bytes.
    EXPECT_NE(blowfishDecode("other key", encoded, dataKey()), "123456789");
}

TEST(TextCipher, DesRoundTripsAndPadsToBlocks) {
    // Eight characters fill one block exactly, and the size check shows that no extra block of
    // padding follows.
    const std::string encoded = desEncode("key", "12345678");
    EXPECT_EQ(base64Decode(encoded)->size(), 8u);
    EXPECT_EQ(desDecode("key", encoded), "12345678");
    EXPECT_EQ(desDecode("key", desEncode("key", "a longer text over several blocks")),
              "a longer text over several blocks");
}

TEST(TextCipher, EmptyTextGivesEmptyStringAndTextIsCutAtNul) {
    EXPECT_EQ(blowfishEncode("key", "", dataKey()), "");
    EXPECT_EQ(desEncode("key", ""), "");
    using namespace std::string_literals;
    // The s suffix keeps the NUL and what follows in the string; a bare literal would already end
    // at the NUL and the test would prove nothing.
    EXPECT_EQ(blowfishEncode("key", "ab\0cd"s, dataKey()), blowfishEncode("key", "ab", dataKey()));
    EXPECT_EQ(desEncode("k\0x"s, "ab"), desEncode("k", "ab"));
    EXPECT_EQ(blowfishDecode("key", blowfishEncode("key", "ab\0cd"s, dataKey()), dataKey()), "ab");
}

TEST(TextCipher, DecodeRefusesBadBase64AndPadsPartialBlocks) {
    EXPECT_FALSE(blowfishDecode("key", "not base64!", dataKey()));
    EXPECT_FALSE(desDecode("key", "@@@@"));
    // Twelve bytes: the trailing four are padded to a block; the result is some text, no crash.
    EXPECT_TRUE(blowfishDecode("key", "AAAAAAAAAAAAAAAA", dataKey()));
    // Empty data is valid and gives an empty text, not nullopt.
    EXPECT_EQ(blowfishDecode("key", "", dataKey()), "");
}

TEST(TextCipher, Md5TextIsLowerCaseHex) {
    EXPECT_EQ(md5Text(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Text("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
} // namespace lumox::crypto
