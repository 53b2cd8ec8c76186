// The Encryption class as scripts reach it: member dispatch, the failure results of bad
// arguments, and round trips through the string and file ciphers.
#include "hostlib/crypto/encryption_class.h"

#include "hostlib/crypto/md5.h"
#include "hostlib/testing/host_class_test.h"

#include <fstream>
#include <iterator>

namespace lumox {
namespace {

// Puts the Encryption class into the host test fixture and adds helpers that call its members and
// write and read files byte for byte.
class EncryptionClassTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        // The entry is filled before the base SetUp runs, so it is already in the registry while
        // that SetUp works.
        RegisterCryptoClasses(registry);
        HostClassTest::SetUp();
    }
    Value Enc(std::string_view method, std::initializer_list<Value> args = {}) {
        return Call("Encryption", method, args);
    }
    void WriteFile(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before the next call opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string.
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(EncryptionClassTest, ClassObjectIsTheOnlyObject) {
    EXPECT_EQ(Text(Enc("toString")), "[object Encrpytion]");
    // Stored as a global so that Call can reach it by name below.
    Global("made") = Construct("Encryption");
    ASSERT_EQ(Global("made").tag, TAG_NATIVE);
    EXPECT_EQ(Global("made").as.native->cls, Global("Encryption").as.native->cls);
    EXPECT_EQ(Global("made").as.native->instance, nullptr);
    EXPECT_EQ(Text(Call("made", "md5", {Str("abc")})), "900150983cd24fb0d6963f7d28e17f72");
    // The first cell is the argument count, so a call without arguments still passes one cell.
    const Value noArguments = Value::Integer(0);
    EXPECT_EQ(CallMethod(*engine, Global("Encryption"), "nosuch", 1, &noArguments), 0)
        << "an unknown member is not answered";
}

TEST_F(EncryptionClassTest, StringCiphersRoundTrip) {
    EXPECT_EQ(Text(Enc("md5", {Str("")})), "d41d8cd98f00b204e9800998ecf8427e");
    const Value encoded = Enc("blowfishEncode", {Str("key"), Str("123456789")});
    // Nine bytes pad to two 8-byte blocks; base64 turns those 16 bytes into 24 characters.
    EXPECT_EQ(Text(encoded).size(), 24u);
    EXPECT_EQ(Text(Enc("blowfishDecode", {Str("key"), encoded})), "123456789");
    // 0xE9 lies outside ASCII, so this also checks the conversion to ANSI bytes and back.
    const Value des = Enc("desEncode", {Str("key"), Str("text with \xe9 in it")});
    EXPECT_EQ(Text(Enc("desDecode", {Str("key"), des})), "text with \xe9 in it");
    // Empty text is a success with an empty result, not the null of a failure.
    EXPECT_EQ(Text(Enc("blowfishEncode", {Str("key"), Str("")})), "");
}

TEST_F(EncryptionClassTest, BadArgumentsGiveNullOrFalse) {
    // args holds the script arguments alone; the loop below puts the count cell in front.
    struct Case {
        const char* method;
        std::vector<Value> args;
        ValueTag expected;
    };
    const Case cases[] = {
        {"md5", {}, TAG_NULL},
        {"md5", {Value::Integer(5)}, TAG_NULL},
        {"blowfishEncode", {Str("key")}, TAG_NULL},
        {"blowfishEncode", {Str("key"), Value::Integer(1)}, TAG_NULL},
        {"desDecode", {Value::Null(), Str("AAAA")}, TAG_NULL},
        {"blowfishDecode", {Str("key"), Str("not base64!")}, TAG_NULL},
        {"desDecode", {Str("key"), Str("@@@@")}, TAG_NULL},
        {"md5File", {Str(PathOf("missing"))}, TAG_NULL},
        {"encFile", {Str("key"), Str(PathOf("a"))}, TAG_BOOLEAN},
        {"decFile", {Str("key"), Value::Integer(1), Str(PathOf("b"))}, TAG_BOOLEAN},
        {"encFile", {Str("key"), Str(PathOf("missing")), Str(PathOf("out"))}, TAG_BOOLEAN},
    };
    for (const Case& c : cases) {
        std::vector<Value> cells{Value::Integer(std::int64_t(c.args.size()))};
        cells.insert(cells.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(CallMethod(*engine, Global("Encryption"), c.method, std::uint32_t(cells.size()), cells.data()), 1);
        EXPECT_EQ(engine->lastResult.tag, c.expected) << c.method;
        // The tag alone would also accept true, so the value is checked as well.
        if (c.expected == TAG_BOOLEAN) {
            EXPECT_EQ(engine->lastResult.as.boolean, 0u) << c.method;
        }
    }
}

TEST_F(EncryptionClassTest, FileCipherRoundTripsAndMd5FileReadsTheBytes) {
    std::string plain(10001, '\0');
    // 7 is odd, so each full run of 256 bytes holds every byte value, zero included; content cut
    // at a NUL would not match.
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = char(i * 7 + 3);
    WriteFile(PathOf("plain"), plain);
    EXPECT_EQ(Text(Enc("md5File", {Str(PathOf("plain"))})),
              crypto::toHex(crypto::Md5::digest(crypto::asBytes(plain))));

    const Value enc = Enc("encFile", {Str("pass"), Str(PathOf("plain")), Str(PathOf("sealed"))});
    ASSERT_EQ(enc.tag, TAG_BOOLEAN);
    EXPECT_EQ(enc.as.boolean, 1u);
    // 10001 bytes round up to 10008 of ciphertext, plus the 8-byte length.
    EXPECT_EQ(ReadFile(PathOf("sealed")).size(), 10016u);
    const Value dec = Enc("decFile", {Str("pass"), Str(PathOf("sealed")), Str(PathOf("opened"))});
    EXPECT_EQ(dec.as.boolean, 1u);
    EXPECT_EQ(ReadFile(PathOf("opened")), plain);

    // A wrong key is not detected: the bytes differ, the length is right.
    Enc("decFile", {Str("other"), Str(PathOf("sealed")), Str(PathOf("wrong"))});
    const std::string wrong = ReadFile(PathOf("wrong"));
    // The length field is stored unenciphered, so the size comes out right under any key.
    EXPECT_EQ(wrong.size(), plain.size());
    EXPECT_NE(wrong, plain);
}

TEST_F(EncryptionClassTest, DamagedCipherFilesAreRefusedWithoutWriting) {
    std::string claimsFourGigabytes(8, 'c');
    // A little-endian 2^32 after 8 bytes of ciphertext: the claim exceeds what the file holds.
    for (unsigned char byte : {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}) claimsFourGigabytes += char(byte);
    WriteFile(PathOf("huge"), claimsFourGigabytes);
    WriteFile(PathOf("short"), "1234567");
    WriteFile(PathOf("plain"), std::string(100, 'p'));
    Enc("encFile", {Str("k"), Str(PathOf("plain")), Str(PathOf("sealed"))});
    // 100 bytes seal to 104 + 8 = 112. Cut to 100, the file has 92 bytes before its last eight, no
    // multiple of 8, so it is refused whatever those eight bytes say.
    WriteFile(PathOf("cut"), ReadFile(PathOf("sealed")).substr(0, 100));
    for (const char* damaged : {"huge", "short", "cut"}) {
        const Value result = Enc("decFile", {Str("k"), Str(PathOf(damaged)), Str(PathOf("out"))});
        EXPECT_EQ(result.tag, TAG_BOOLEAN) << damaged;
        EXPECT_EQ(result.as.boolean, 0u) << damaged;
        // decipherFile checks the source before it opens the destination, so no file is created.
        EXPECT_FALSE(std::filesystem::exists(PathOf("out"))) << damaged;
    }
}

} // namespace
} // namespace lumox
