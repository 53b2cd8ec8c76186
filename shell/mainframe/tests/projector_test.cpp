/*
 * Checks how a movie is found at the end of an executable and copied out to a file of its own. The
 * layout is an MZ part, the movie, then a four-byte length, so the movie starts at file size - 4 -
 * length. The first test feeds that arithmetic with made-up sizes and touches no disk. The others
 * write real files into a temporary folder, run the copy, and check both the returned status and
 * what is left on disk.
 */
#include "shell/mainframe/layout/projector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumox::mainframe {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, whatever the host's byte order: 1000 becomes E8 03 00 00.
Bytes le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

TEST(Projector, LocatesTheAppendedMovie) {
    const Bytes mz{'M', 'Z'};
    struct Case { const char* what; Bytes first; std::uint64_t size; std::uint32_t length; std::optional<EmbeddedMovie> movie; };
    // The start must not lie before offset 2, the end of MZ: 16 - 4 - 10 = 2 passes, 16 - 4 - 11 =
    // 1 does not. With 0xFFFFFFFF the subtraction would drop below zero, and a wrapped result must
    // not pass for a start.
    const Case cases[] = {
        {"movie right after MZ", mz, 2 + 10 + 4, 10, EmbeddedMovie{2, 10}},
        {"movie at the end of a larger file", mz, 1000, 100, EmbeddedMovie{896, 100}},
        {"length reaching into MZ", mz, 2 + 10 + 4, 11, std::nullopt},
        {"length past the start", mz, 100, 0xFFFFFFFF, std::nullopt},
        {"zero length", mz, 100, 0, std::nullopt},
        {"not MZ", {'F', 'W'}, 100, 10, std::nullopt},
        {"too short for a trailer", mz, 5, 1, std::nullopt},
        {"one byte", {'M'}, 100, 10, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(locateProjectorMovie(c.first, c.size, le32(c.length)), c.movie) << c.what;
}

class ProjectorFiles : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("lumox-projector-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string write(const std::string& name, const Bytes& bytes) {
        const auto path = folder_ / name;
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before the caller gets the path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }
    static Bytes read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(ProjectorFiles, CopiesTheMovieInBlocks) {
    // A movie larger than one copy block, behind an executable part.
    Bytes movie(200 * 1024 + 7);
    // 31 is odd, so the byte runs through all 256 values before it repeats; data shifted by a few
    // bytes cannot compare equal.
    for (std::size_t i = 0; i < movie.size(); ++i) movie[i] = static_cast<std::uint8_t>(i * 31 + 7);
    movie[0] = 'F', movie[1] = 'W', movie[2] = 'S';
    Bytes file{'M', 'Z', 0x90, 0, 3, 0};
    for (std::uint8_t byte : movie) file.push_back(byte);
    const auto trailer = le32(static_cast<std::uint32_t>(movie.size()));
    for (std::uint8_t byte : trailer) file.push_back(byte);

    const auto source = write("app.exe", file);
    ASSERT_EQ(copyProjectorMovie(source, path("movie.swf")), ProjectorCopy::Copied);
    EXPECT_EQ(read(path("movie.swf")), movie);
}

TEST_F(ProjectorFiles, OtherFilesAreLeftAlone) {
    const auto plain = write("plain.swf", {'F', 'W', 'S', 10, 20, 0, 0, 0, 1, 2, 3, 4});
    EXPECT_EQ(copyProjectorMovie(plain, path("out.swf")), ProjectorCopy::NotProjector);
    // The last four bytes read as 65535, far more than this 9-byte file holds.
    const auto lying = write("lying.exe", {'M', 'Z', 1, 2, 3, 0xFF, 0xFF, 0, 0});
    EXPECT_EQ(copyProjectorMovie(lying, path("out.swf")), ProjectorCopy::NotProjector);
    // A source that does not exist counts as NotProjector, not as Failed.
    EXPECT_EQ(copyProjectorMovie(path("missing.exe"), path("out.swf")), ProjectorCopy::NotProjector);
    EXPECT_FALSE(fs::exists(path("out.swf")));
}

TEST_F(ProjectorFiles, AFailedCopyLeavesNoFile) {
    // A valid source, 9 - 4 - 3 = 2, so the failure comes from the output's missing folder.
    const auto source = write("app.exe", {'M', 'Z', 'F', 'W', 'S', 3, 0, 0, 0});
    EXPECT_EQ(copyProjectorMovie(source, path("no-such-folder/movie.swf")), ProjectorCopy::Failed);
    EXPECT_FALSE(fs::exists(path("no-such-folder/movie.swf")));
}

} // namespace
} // namespace lumox::mainframe
