// Projector files: an executable ("MZ") with a movie stored before its last four bytes, which
// give the movie's length. The movie is copied out, streamed, so that the header reader and the
// control get a plain movie file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lumox::mainframe {

struct EmbeddedMovie {
    std::uint64_t offset = 0, length = 0;
    bool operator==(const EmbeddedMovie&) const = default;
};

// From the file's first two bytes, its size and its last four bytes: where the movie lies, or
// none when the file is no projector or the length does not fit between "MZ" and the trailer.
std::optional<EmbeddedMovie> locateProjectorMovie(std::span<const std::uint8_t> firstBytes,
                                                  std::uint64_t fileSize,
                                                  std::span<const std::uint8_t> lastFour);

enum class ProjectorCopy { NotProjector, Copied, Failed };

// When `path` is a projector, copies its movie to `destination` in blocks. A failed copy
// leaves no destination file.
ProjectorCopy copyProjectorMovie(const std::string& path, const std::string& destination);

} // namespace lumox::mainframe
