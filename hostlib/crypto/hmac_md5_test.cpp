#include "hostlib/crypto/hmac_md5.h"

#include <gtest/gtest.h>

#include <string>

namespace lumox::crypto {
namespace {

struct HmacCase {
    std::string key, data, hex;
};

// The HMAC-MD5 test cases of RFC 2202 (6 and 7 have keys longer than the block).
const HmacCase kRfc2202[] = {
    {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
    {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
    {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
    {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19",
     std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79"},
    {std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
    {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
     "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
    {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
     "6f630fad67cda0ee1fb1f562db3aa53e"},
};

TEST(HmacMd5, MatchesRfc2202) {
    for (const auto& c : kRfc2202) EXPECT_EQ(toHex(hmacMd5(asBytes(c.key), asBytes(c.data))), c.hex) << c.data;
}

// A key of exactly one block is used as it is, not hashed first.
TEST(HmacMd5, KeyOfOneBlockIsNotHashed) {
    const std::string key(64, 'k');
    EXPECT_NE(toHex(hmacMd5(asBytes(key), asBytes("m"))),
              toHex(hmacMd5(ByteSpan(Md5::digest(asBytes(key)).data(), 16), asBytes("m"))));
}

} // namespace
} // namespace lumox::crypto
