/*
 * Checks the hash in three ways: against published digests, fed in pieces against fed whole, and
 * read from a file against the same bytes in memory. The last two take the one-call digest as
 * their reference, which the first test ties to the standard.
 */
#include "hostlib/crypto/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace lumox::crypto {
namespace {

// The test suite of RFC 1321.
const std::pair<std::string, std::string> kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, MatchesTheRfcSuite) {
    for (const auto& [text, hex] : kRfcSuite) EXPECT_EQ(toHex(Md5::digest(asBytes(text))), hex) << text;
}

TEST(Md5, FeedingInPiecesGivesTheSameDigest) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += char('a' + i % 26);
    const Md5Digest whole = Md5::digest(asBytes(text));
    // Piece sizes straddle the 64-byte block and the 56-byte padding boundary.
    for (std::size_t piece : {1u, 7u, 55u, 56u, 63u, 64u, 65u, 999u}) {
        Md5 md5;
        // substr clips the last piece: size 999 ends with a call of a single byte, size 65 with
        // one of 25.
        for (std::size_t at = 0; at < text.size(); at += piece) {
            md5.update(asBytes(std::string_view(text).substr(at, piece)));
        }
        EXPECT_EQ(md5.finish(), whole) << piece;
    }
}

TEST(Md5, DigestsFilesAndReportsMissingOnes) {
    const auto path = std::filesystem::temp_directory_path() / "lumox-md5-test.bin";
    // 10001 bytes make md5OfFile read two full 4096-byte chunks and a rest of 1809. As 7 is odd,
    // the pattern below runs through all 256 byte values, zero and line ends included.
    std::string content(10001, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7);
    {
        std::FILE* file = std::fopen(path.string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(content.data(), 1, content.size(), file);
        // Closing flushes the stdio buffer, so the whole content is in the file before it is
        // hashed.
        std::fclose(file);
    }
    const auto digest = md5OfFile(path.string());
    ASSERT_TRUE(digest);
    EXPECT_EQ(*digest, Md5::digest(asBytes(content)));
    std::filesystem::remove(path);
    EXPECT_FALSE(md5OfFile(path.string()));
}

} // namespace
} // namespace lumox::crypto
