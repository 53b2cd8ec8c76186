/*
 * Tests the stream functions in memory and the file functions in a temporary directory. encipher
 * and decipher wrap the stream functions over strings, and withLength builds inputs with a chosen
 * length field, so layout, padding and refusals can be checked exactly. One cipher object, built
 * from a fixed passphrase, serves all the tests.
 */
#include "hostlib/crypto/file_cipher.h"

#include "hostlib/crypto/builtin_keys.h"
#include "hostlib/crypto/key_derivation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumox::crypto {
namespace {

const Blowfish& cipher() {
    // A function-local static, so the key is derived once, at first use.
    static const Blowfish instance(blowfishKeyFor("passphrase", builtinDataKey()));
    return instance;
}

std::string patterned(std::size_t size) {
    std::string data(size, '\0');
    // i * 31 repeats every 256 bytes; adding i / 256 makes neighbouring stretches differ, so
    // swapped or repeated chunks would show.
    for (std::size_t i = 0; i < size; ++i) data[i] = char(i * 31 + i / 256);
    return data;
}

std::string encipher(const std::string& plain) {
    std::istringstream in(plain);
    std::ostringstream out;
    EXPECT_TRUE(encipherStream(cipher(), in, out));
    return out.str();
}

// None when the source is refused, which keeps a refusal apart from an empty plaintext.
std::optional<std::string> decipher(const std::string& enciphered) {
    std::istringstream in(enciphered);
    std::ostringstream out;
    if (!decipherStream(cipher(), in, out)) return std::nullopt;
    return out.str();
}

std::uint64_t lengthField(const std::string& enciphered) {
    std::uint64_t n = 0;
    // The cast to uint8_t keeps a negative char from sign-extending over the higher bytes.
    for (int i = 0; i < 8; ++i) n |= std::uint64_t(std::uint8_t(enciphered[enciphered.size() - 8 + i])) << (8 * i);
    return n;
}

TEST(FileCipher, LayoutIsPaddedCiphertextThenLength) {
    // Chunk sizes of 4096 and the padding of a short last chunk; 10001 gives 10008 + 8 bytes.
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 8}, {1, 16}, {8, 16}, {4095, 4104}, {4096, 4104}, {4097, 4112}, {10001, 10016},
    };
    // 4095 and 4096 bytes both give 4096 + 8, and only the length field tells them apart; 4097
    // starts a second chunk of one block.
    for (auto [plainSize, cipherSize] : cases) {
        const std::string plain = patterned(plainSize);
        const std::string enciphered = encipher(plain);
        EXPECT_EQ(enciphered.size(), cipherSize) << plainSize;
        EXPECT_EQ(lengthField(enciphered), plainSize);
        EXPECT_EQ(decipher(enciphered), plain) << plainSize;
    }
}

TEST(FileCipher, EachBlockIsBlowfishEcbOfTheZeroPaddedPlaintext) {
    const std::string plain = patterned(4100);
    const std::string enciphered = encipher(plain);
    std::string padded = plain + std::string(4, '\0');
    // The first block, the last block of the first chunk, and the second chunk's only block: four
    // text bytes and four zeros.
    for (std::size_t at : {std::size_t(0), std::size_t(4088), std::size_t(4096)}) {
        std::uint8_t block[8];
        std::copy(padded.begin() + at, padded.begin() + at + 8, block);
        cipher().encryptBlock(block);
        EXPECT_EQ(enciphered.substr(at, 8), std::string(block, block + 8)) << at;
    }
}

std::string withLength(std::string ciphertext, std::uint64_t n) {
    for (int i = 0; i < 8; ++i) ciphertext += char(n >> (8 * i));
    return ciphertext;
}

// 24 bytes of ciphertext admit lengths 17 to 24, so 25 and 16 fall just outside. The good file is
// 24 + 8 bytes; one byte less or more leaves 23 or 25 before the last eight, which are not whole
// blocks.
TEST(FileCipher, RefusesMalformedFiles) {
    const std::string good = encipher(patterned(20));
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"shorter than the length field", std::string(7, 'x')},
        {"claims 4 GB", withLength(std::string(24, 'x'), 0xFFFFFFFFull)},
        {"claims 2^64 - 1", withLength(std::string(24, 'x'), ~0ull)},
        {"claims more than it holds", withLength(std::string(24, 'x'), 25)},
        {"claims less than a block fewer", withLength(std::string(24, 'x'), 16)},
        {"ciphertext not whole blocks", withLength(std::string(21, 'x'), 21)},
        {"truncated", good.substr(0, good.size() - 1)},
        {"extended", good + "x"},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(decipher(bytes)) << what;
}

TEST(FileCipher, FilesRoundTripAndACorruptSourceLeavesTheDestinationAlone) {
    const auto dir = std::filesystem::temp_directory_path() / "lumox-file-cipher-test";
    std::filesystem::create_directories(dir);
    const std::string plainPath = (dir / "plain.bin").string();
    const std::string cipherPath = (dir / "cipher.bin").string();
    const std::string outPath = (dir / "out.bin").string();
    const std::string plain = patterned(10001);
    std::ofstream(plainPath, std::ios::binary) << plain;

    ASSERT_TRUE(encipherFile(cipher(), plainPath, cipherPath));
    EXPECT_EQ(std::filesystem::file_size(cipherPath), 10016u);
    ASSERT_TRUE(decipherFile(cipher(), cipherPath, outPath));
    std::ifstream in(outPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), plain);
    // Windows does not normally delete a file that is still open, so the reader is closed before
    // remove_all.
    in.close();

    // Leaves 10007 bytes before the last eight, not a multiple of 8.
    std::filesystem::resize_file(cipherPath, 10015);
    EXPECT_FALSE(decipherFile(cipher(), cipherPath, outPath));
    // Still the size from the earlier success: the refused source did not truncate it.
    EXPECT_EQ(std::filesystem::file_size(outPath), 10001u);

    EXPECT_FALSE(encipherFile(cipher(), (dir / "missing").string(), outPath));
    EXPECT_FALSE(decipherFile(cipher(), (dir / "missing").string(), outPath));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lumox::crypto
