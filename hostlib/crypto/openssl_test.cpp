// Cross-checks of the primitives against the openssl command on random data, run at test time.
#include "hostlib/crypto/base64.h"
#include "hostlib/crypto/blowfish.h"
#include "hostlib/crypto/builtin_keys.h"
#include "hostlib/crypto/key_derivation.h"
#include "hostlib/crypto/le_words.h"
#include "hostlib/crypto/md5.h"
#include "hostlib/crypto/text_cipher.h"
#include "hostlib/crypto/triple_des.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace lumox::crypto {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch directory, random input and a way to run openssl over files there.
// GoogleTest builds a new fixture for each test, so each one starts with a freshly seeded engine.
class OpenSsl : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("lumox-openssl-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs openssl with `arguments` on `input` and returns what it wrote. Commands that take no
    // -in option (dgst) get the input file as their last argument.
    std::string run(const std::string& arguments, const Bytes& input, bool inputLast = false) {
        const fs::path in = dir_ / "in.bin", out = dir_ / "out.bin";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before openssl opens it.
        std::ofstream(in, std::ios::binary)
            .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
        // The paths are quoted for the shell, while the arguments go in bare so that they split
        // into separate options.
        const std::string command = std::string(LUMOX_OPENSSL_COMMAND) + " " + arguments +
                                    " -out '" + out.string() + "'" + (inputLast ? " '" : " -in '") +
                                    in.string() + "'";
        // A failed command is recorded and the test goes on; ASSERT_EQ would not compile in a
        // function that returns a value.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream result(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(result), {});
    }

    Bytes random(std::size_t size) {
        Bytes bytes(size);
        for (auto& b : bytes) b = std::uint8_t(engine_());
        return bytes;
    }

    static std::string hex(ByteSpan bytes) {
        static const char kDigits[] = "0123456789abcdef";
        std::string text;
        for (auto b : bytes) (text += kDigits[b >> 4]) += kDigits[b & 15];
        return text;
    }

    static std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

    fs::path dir_;
    // The fixed seed gives the same keys and data on each run, so a mismatch can be reproduced.
    std::mt19937 engine_{20261221};
};

// openssl reads Blowfish halves big-endian; this system reads them little-endian.
Bytes swapWords(Bytes data) {
    // Loading one way and storing the other reverses each group of four bytes: 01 02 03 04 becomes
    // 04 03 02 01. Doing it twice restores the data.
    for (std::size_t i = 0; i + 4 <= data.size(); i += 4) storeBe32(data.data() + i, loadLe32(data.data() + i));
    return data;
}

TEST_F(OpenSsl, BlowfishEcbAgrees) {
    // openssl enc keys Blowfish with 16 bytes.
    for (int round = 0; round < 3; ++round) {
        // The lengths 4096, 4104 and 4112 are whole blocks, as -nopad requires.
        const Bytes key = random(16), plain = random(4096 + 8 * round);
        // Our input is swapped before enciphering and the output swapped back below, so both
        // ciphers work on the same numbers while openssl gets the plain bytes.
        Bytes ours = swapWords(plain);
        Blowfish(key).encryptEcb(ours);
        // OpenSSL 3 keeps Blowfish in its legacy provider, and naming one provider stops the
        // default one from loading by itself, hence both.
        const std::string theirs =
            run("enc -bf-ecb -provider legacy -provider default -nopad -K " + hex(key), plain);
        EXPECT_EQ(text(swapWords(ours)), theirs);
    }
}

TEST_F(OpenSsl, TripleDesEcbAgrees) {
    for (int round = 0; round < 3; ++round) {
        TripleDesKey key;
        // Random bytes mostly lack the odd parity that TripleDes sets. The results still agree,
        // because DES does not use the low bit of a key byte.
        const Bytes keyBytes = random(24);
        std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
        const Bytes plain = random(4096 + 8 * round);
        Bytes ours = plain;
        TripleDes(key).encryptEcb(ours);
        EXPECT_EQ(text(ours), run("enc -des-ede3 -nopad -K " + hex(keyBytes), plain));
        Bytes back = ours;
        TripleDes(key).decryptEcb(back);
        EXPECT_EQ(back, plain);
    }
}

TEST_F(OpenSsl, DesEncodeIsTripleDesUnderTheDerivedKey) {
    // These 24 characters fill three blocks exactly, so desEncode adds no padding and openssl can
    // run with -nopad.
    const std::string plain = "text of twenty-four byte";
    const TripleDesKey key = desKeyFor("pass phrase");
    const std::string theirs = run("enc -des-ede3 -nopad -K " + hex(key), Bytes(plain.begin(), plain.end()));
    EXPECT_EQ(desEncode("pass phrase", plain), base64Encode(asBytes(theirs)));
}

TEST_F(OpenSsl, BlowfishKeyThirdPartIsTheDigestUnderTheDataKey) {
    const Md5Digest digest = Md5::digest(asBytes("pass phrase"));
    const BlowfishKey key = blowfishKeyFor("pass phrase", builtinDataKey());
    // The 16-byte digest is two whole blocks, so the output is 16 bytes as well and is compared
    // with bytes 32 to 47 of the derived key.
    const std::string theirs =
        run("enc -des-ede3 -nopad -K " + hex(builtinDataKey()), Bytes(digest.begin(), digest.end()));
    EXPECT_EQ(std::string(key.begin() + 32, key.begin() + 48), theirs);
}

TEST_F(OpenSsl, Md5Agrees) {
    // 55 is the longest input whose padding fits into the same block, 56 the shortest that needs
    // another, and 64 leaves nothing buffered.
    for (std::size_t size : {0u, 1u, 55u, 56u, 64u, 100000u}) {
        const Bytes data = random(size);
        const std::string theirs = run("dgst -md5 -r", data, true);
        // With -r the line starts with the digest and the file name follows, so the first 32
        // characters are the hexadecimal text.
        EXPECT_EQ(toHex(Md5::digest(data)), theirs.substr(0, 32)) << size;
    }
}

TEST_F(OpenSsl, Base64Agrees) {
    // Sizes 0 to 5 cover each remainder modulo 3, and so zero, one and two padding signs. 1000
    // bytes would span several lines without -A, which keeps the output on one.
    for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 1000u}) {
        const Bytes data = random(size);
        std::string theirs = run("base64 -A", data);
        while (!theirs.empty() && (theirs.back() == '\n' || theirs.back() == '\r')) theirs.pop_back();
        EXPECT_EQ(base64Encode(data), theirs) << size;
        EXPECT_EQ(base64Decode(theirs), data) << size;
    }
}

} // namespace
} // namespace lumox::crypto
