/*
 * Enciphers and deciphers streams and files with Blowfish-ECB one chunk at a time, so memory use
 * does not grow with the input. Enciphering counts the bytes as it reads and writes the length
 * last, so its source need not be seekable. Deciphering needs that length first: checkedPlainSize
 * reads it from the end, compares it with the stream's size and rewinds. The file functions open
 * the streams and hand over to the stream functions.
 */
#include "hostlib/crypto/file_cipher.h"

#include <fstream>
#include <istream>
#include <optional>
#include <ostream>

namespace lumox::crypto {
namespace {

// Must stay a multiple of 8: a full chunk then needs no padding, and a padded short chunk still
// fits the buffer.
constexpr std::size_t kChunk = 4096;
constexpr std::uint64_t kLengthField = 8;

// 0 gives 0, 1 gives 8, 8 gives 8. The sum wraps for n within 7 of 2^64, which checkedPlainSize
// rules out before it calls this.
std::uint64_t roundUpToBlock(std::uint64_t n) { return (n + 7) / 8 * 8; }

// Reads up to `size` bytes; the count read, fewer only at the end of the stream.
std::size_t readSome(std::istream& in, std::uint8_t* buffer, std::size_t size) {
    in.read(reinterpret_cast<char*>(buffer), std::streamsize(size));
    return std::size_t(in.gcount());
}

// The total size of a seekable stream, leaving it positioned at its start; -1 when unknown.
std::int64_t sizeOf(std::istream& in) {
    in.seekg(0, std::ios::end);
    const std::int64_t size = in.good() ? std::int64_t(in.tellg()) : -1;
    in.seekg(0, std::ios::beg);
    return in.good() ? size : -1;
}

// The plaintext length the source claims, when it matches the source's size: the ciphertext
// must be exactly roundUp(n) bytes. Leaves the stream at its start.
std::optional<std::uint64_t> checkedPlainSize(std::istream& source) {
    const std::int64_t size = sizeOf(source);
    // Also catches the -1 of an unknown size, as the comparison is signed.
    if (size < std::int64_t(kLengthField)) return std::nullopt;
    const std::uint64_t cipherSize = std::uint64_t(size) - kLengthField;

    std::uint8_t field[kLengthField];
    source.seekg(std::streamoff(cipherSize), std::ios::beg);
    if (readSome(source, field, kLengthField) != kLengthField) return std::nullopt;
    source.clear();
    source.seekg(0, std::ios::beg);
    std::uint64_t plainSize = 0;
    for (std::size_t i = 0; i < kLengthField; ++i) plainSize |= std::uint64_t(field[i]) << (8 * i);
    // The order matters: 2^64 - 1 would round to 0 and match an empty ciphertext if the first test
    // did not stop it. With 24 bytes of ciphertext, lengths 17 to 24 pass.
    if (plainSize > cipherSize || roundUpToBlock(plainSize) != cipherSize) return std::nullopt;
    return plainSize;
}

} // namespace

bool encipherStream(const Blowfish& cipher, std::istream& source, std::ostream& destination) {
    std::uint8_t chunk[kChunk];
    std::uint64_t total = 0;
    for (;;) {
        const std::size_t got = readSome(source, chunk, kChunk);
        // Nothing is read when the source is empty or the chunk before ended exactly at its end.
        if (got == 0) break;
        total += got;
        const std::size_t padded = std::size_t(roundUpToBlock(got));
        std::fill(chunk + got, chunk + padded, 0);
        cipher.encryptEcb(std::span(chunk, padded));
        destination.write(reinterpret_cast<const char*>(chunk), std::streamsize(padded));
        if (got < kChunk) break;
    }
    // A normal end of stream sets the fail bit too, so only bad() tells a read error.
    if (source.bad()) return false;

    std::uint8_t length[kLengthField];
    for (std::size_t i = 0; i < kLengthField; ++i) length[i] = std::uint8_t(total >> (8 * i));
    destination.write(reinterpret_cast<const char*>(length), kLengthField);
    destination.flush();
    // Stream errors stick, so one test after the flush covers every write above.
    return bool(destination);
}

bool decipherStream(const Blowfish& cipher, std::istream& source, std::ostream& destination) {
    const std::optional<std::uint64_t> plainSize = checkedPlainSize(source);
    if (!plainSize) return false;

    std::uint8_t chunk[kChunk];
    std::uint64_t remaining = *plainSize;
    // For a length of 10001 the rounds take 4096, 4096 and 1816 bytes; the last keeps 1809 and
    // drops 7 of padding.
    std::uint64_t cipherLeft = roundUpToBlock(*plainSize);
    while (cipherLeft > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(kChunk, cipherLeft));
        if (readSome(source, chunk, want) != want) return false;
        cipherLeft -= want;
        cipher.decryptEcb(std::span(chunk, want));
        const std::size_t keep = std::size_t(std::min<std::uint64_t>(want, remaining));
        destination.write(reinterpret_cast<const char*>(chunk), std::streamsize(keep));
        remaining -= keep;
    }
    destination.flush();
    return bool(destination);
}

bool encipherFile(const Blowfish& cipher, const std::string& sourcePath,
                  const std::string& destinationPath) {
    // The source is opened first, so a missing one neither creates nor truncates the destination.
    std::ifstream source(sourcePath, std::ios::binary);
    if (!source) return false;
    std::ofstream destination(destinationPath, std::ios::binary | std::ios::trunc);
    if (!destination) return false;
    return encipherStream(cipher, source, destination);
}

bool decipherFile(const Blowfish& cipher, const std::string& sourcePath,
                  const std::string& destinationPath) {
    std::ifstream source(sourcePath, std::ios::binary);
    if (!source) return false;
    // Checked before the destination is opened, so a corrupt source leaves it untouched.
    if (!checkedPlainSize(source)) return false;
    std::ofstream destination(destinationPath, std::ios::binary | std::ios::trunc);
    if (!destination) return false;
    // decipherStream repeats the check, which works because the first one left the stream at its
    // start.
    return decipherStream(cipher, source, destination);
}

} // namespace lumox::crypto
