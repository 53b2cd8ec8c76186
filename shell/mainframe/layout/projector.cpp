/*
 * Finds a movie stored at the end of an executable and streams it into a file of its own.
 * copyProjectorMovie does the file access and hands the first bytes, the size and the last four
 * bytes to locateProjectorMovie, which works on those values alone. The range it returns is then
 * copied block by block.
 */
#include "shell/mainframe/layout/projector.h"

#include "shell/package/binary_file.h"

#include <cstdio>
#include <vector>

namespace lumox::mainframe {

std::optional<EmbeddedMovie> locateProjectorMovie(std::span<const std::uint8_t> firstBytes,
                                                  std::uint64_t fileSize,
                                                  std::span<const std::uint8_t> lastFour) {
    if (firstBytes.size() < 2 || firstBytes[0] != 'M' || firstBytes[1] != 'Z') return std::nullopt;
    // The size test must come before the subtraction below, which is unsigned and would wrap for a
    // tiny file.
    if (lastFour.size() != 4 || fileSize < 2 + 4) return std::nullopt;
    // The trailer is little-endian: 00 10 00 00 gives 4096, so in a 10000-byte file the movie
    // starts at 10000 - 4 - 4096 = 5900.
    const std::uint64_t length = std::uint64_t{lastFour[0]} | std::uint64_t{lastFour[1]} << 8 |
                                 std::uint64_t{lastFour[2]} << 16 | std::uint64_t{lastFour[3]} << 24;
    if (length == 0 || length > fileSize - 2 - 4) return std::nullopt;
    return EmbeddedMovie{fileSize - 4 - length, length};
}

ProjectorCopy copyProjectorMovie(const std::string& path, const std::string& destination) {
    using package::BinaryFile;
    BinaryFile source = BinaryFile::openSharedForReading(path);
    // A file that cannot be opened or read this far counts as no projector; Failed is kept for
    // errors during the copy itself.
    if (!source) return ProjectorCopy::NotProjector;
    std::uint8_t first[2] = {}, last[4] = {};
    const std::int64_t size = source.size();
    if (size < 6 || !source.read(first, 2) || !source.seek(size - 4) || !source.read(last, 4))
        return ProjectorCopy::NotProjector;
    const auto movie = locateProjectorMovie(first, static_cast<std::uint64_t>(size), last);
    if (!movie) return ProjectorCopy::NotProjector;

    bool ok = source.seek(static_cast<std::int64_t>(movie->offset));
    {
        BinaryFile target(destination, "wb");
        ok = ok && static_cast<bool>(target);
        std::vector<std::uint8_t> block(64 * 1024);
        std::uint64_t left = movie->length;
        while (ok && left > 0) {
            const std::size_t chunk = left < block.size() ? static_cast<std::size_t>(left) : block.size();
            ok = source.read(block.data(), chunk) && target.write(block.data(), chunk);
            left -= chunk;
        }
        // close() stands first so that it runs after an earlier error too, and its own failure
        // also fails the copy.
        ok = target.close() && ok;
    }
    if (!ok) {
        std::remove(destination.c_str());
        return ProjectorCopy::Failed;
    }
    return ProjectorCopy::Copied;
}

} // namespace lumox::mainframe
