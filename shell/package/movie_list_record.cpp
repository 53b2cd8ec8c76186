/*
 * Converts the movie list record between its bytes and a struct whose package key is plain text.
 * Reading and writing take the fields in the same order, and both run the cipher in place over the
 * first 256 bytes of the key block.
 */
#include "shell/package/movie_list_record.h"

#include "shell/package/byte_writer.h"
#include "shell/package/counted_text.h"

#include <algorithm>

namespace lumox::package {

std::optional<MovieListRecord> parseMovieList(ByteSpan bytes, const crypto::TripleDesKey& listKey) {
    ByteReader reader(bytes);
    MovieListRecord record;
    record.reserved = reader.u32();
    record.mainMovie = readCountedText(reader, kMainMovieField);
    const ByteSpan block = reader.bytes(kPackageKeyBlock);
    // One check covers the three reads above and must come before block is used.
    if (!reader.ok()) return std::nullopt;

    Bytes key(block.begin(), block.begin() + kPackageKeyMax);
    crypto::TripleDes(listKey).decryptEcb(key);
    // The text ends at its NUL or after 256 bytes: the 257th byte counts as its NUL.
    const auto end = std::find(key.begin(), key.end(), 0);
    record.packageKey.assign(key.begin(), end);
    std::fill(key.begin(), key.end(), 0);
    return record;
}

std::optional<Bytes> serializeMovieList(const MovieListRecord& record,
                                        const crypto::TripleDesKey& listKey) {
    if (record.packageKey.size() > kPackageKeyMax ||
        record.packageKey.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    ByteWriter writer;
    writer.u32(record.reserved);
    writeCountedText(writer, record.mainMovie);
    // The zero fill gives a shorter key its NUL and leaves the last four bytes zero.
    Bytes block(kPackageKeyBlock, 0);
    std::copy(record.packageKey.begin(), record.packageKey.end(), block.begin());
    crypto::TripleDes(listKey).encryptEcb(std::span(block.data(), kPackageKeyMax));
    writer.bytes(block);
    return writer.take();
}

} // namespace lumox::package
