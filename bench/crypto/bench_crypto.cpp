// Throughput of the cipher primitives on a 64 MB buffer, each next to the openssl command doing
// the same work on the same bytes (its time includes starting the process and reading the file,
// a few milliseconds against seconds of work).
#include "hostlib/crypto/base64.h"
#include "hostlib/crypto/blowfish.h"
#include "hostlib/crypto/md5.h"
#include "hostlib/crypto/triple_des.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

using namespace lumox::crypto;
using Clock = std::chrono::steady_clock;

namespace {

// 67,108,864 bytes, a multiple of the 8-byte block of both ciphers, which ECB without padding
// requires.
constexpr std::size_t kSize = 64u << 20;

double seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of three runs, in MB/s.
double megabytesPerSecond(const std::function<void()>& work) {
    // Larger than any real run, so the first time measured replaces it.
    double best = 1e30;
    for (int i = 0; i < 3; ++i) best = std::min(best, seconds(work));
    // The size is 64 units of 1,048,576 bytes, so a best time of 0.5 s gives 128 MB/s.
    return double(kSize) / (1 << 20) / best;
}

// The same measure for a command line. It returns 0 as soon as a run fails, for example because
// openssl is not installed or does not know the cipher, and report takes that as not run.
double opensslMegabytesPerSecond(const std::string& arguments) {
    const std::string command = "openssl " + arguments + " >/dev/null 2>&1";
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        int status = 0;
        // The timed function returns nothing, so the exit status leaves it through the captured
        // variable.
        const double time = seconds([&] { status = std::system(command.c_str()); });
        if (status != 0) return 0;
        best = std::min(best, time);
    }
    return double(kSize) / (1 << 20) / best;
}

// A ratio above 1 means our code is faster: 300 against 200 MB/s prints 1.50. The test for a
// positive rate also keeps the division away from zero.
void report(const char* what, double ours, double openssl) {
    if (openssl > 0) {
        std::printf("%-22s %9.1f MB/s   openssl %9.1f MB/s   ratio %.2f\n", what, ours, openssl, ours / openssl);
    } else {
        std::printf("%-22s %9.1f MB/s   openssl: not run\n", what, ours);
    }
}

} // namespace

int main() {
    Bytes data(kSize);
    // The fixed seed gives the same bytes in every run, so results from different runs can be
    // compared.
    std::mt19937 random(2026);
    for (auto& b : data) b = std::uint8_t(random());
    const auto file = std::filesystem::temp_directory_path() / "lumox-bench-crypto.bin";
    // The stream is a temporary that closes at the end of this statement, so the whole buffer is
    // in the file before openssl opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(kSize));
    const std::string in = " -in '" + file.string() + "' -out /dev/null";

    Bytes key(16, 0x5A);
    const Blowfish blowfish(key);
    // The ciphers get this copy, while `data` keeps the bytes that were written to the file for
    // the MD5 and Base64 measurements.
    Bytes work = data;
    // OpenSSL 3 keeps Blowfish in its legacy provider, and once a provider is named the default
    // one has to be named too. -K takes hexadecimal, so 32 digits make a key of 16 bytes, as long
    // as ours.
    report("Blowfish ECB encrypt", megabytesPerSecond([&] { blowfish.encryptEcb(work); }),
           opensslMegabytesPerSecond("enc -bf-ecb -provider legacy -provider default -nopad -K " +
                                     std::string(32, '5') + in));

    TripleDesKey tripleKey;
    // Gives differing key bytes; the cast keeps the low 8 bits, so index 7 gives 260 and stores 4.
    for (std::size_t i = 0; i < tripleKey.size(); ++i) tripleKey[i] = std::uint8_t(i * 37 + 1);
    const TripleDes des(tripleKey);
    // 48 hexadecimal digits are the 24 bytes of a three-key Triple DES key.
    report("Triple DES ECB encrypt", megabytesPerSecond([&] { des.encryptEcb(work); }),
           opensslMegabytesPerSecond("enc -des-ede3 -nopad -K " + std::string(48, '3') + in));

    // Writes to a volatile variable cannot be dropped, so the compiler has to keep the digest and
    // the decoding whose first byte goes in.
    volatile std::uint8_t sink = 0;
    report("MD5", megabytesPerSecond([&] { sink = sink + Md5::digest(data)[0]; }),
           opensslMegabytesPerSecond("dgst -md5 -out /dev/null '" + file.string() + "'"));

    // Outlives its measurement because the decoding below reads it, both from memory and through
    // the second file.
    std::string encoded;
    report("Base64 encode", megabytesPerSecond([&] { encoded = base64Encode(data); }),
           opensslMegabytesPerSecond("base64 -A" + in));
    // Decoding is measured per byte of decoded output, like the rest.
    const auto encodedFile = std::filesystem::temp_directory_path() / "lumox-bench-crypto.b64";
    std::ofstream(encodedFile, std::ios::binary) << encoded;
    report("Base64 decode", megabytesPerSecond([&] { sink = sink + base64Decode(encoded)->at(0); }),
           opensslMegabytesPerSecond("base64 -d -A -in '" + encodedFile.string() + "' -out /dev/null"));

    std::filesystem::remove(file);
    std::filesystem::remove(encodedFile);
    return 0;
}
