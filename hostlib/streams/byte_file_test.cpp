/*
 * Saves and reads back files in a scratch folder that is removed after each test, covering binary
 * content, truncation, the empty file, paths that cannot be opened and the length limit.
 */
#include "hostlib/streams/byte_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lumox::streams {
namespace {

namespace fs = std::filesystem;

class ByteFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumox-byte-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(ByteFile, SavesAndReadsBackWholeFiles) {
    // Large enough for three full 65536-byte reads and a last one of 3392.
    Bytes bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7);
    bytes[10] = '\n'; // binary: no line-end translation
    // In text mode the Windows C library takes this byte for the end of the file when reading.
    bytes[11] = 0x1A;
    ASSERT_TRUE(saveBytesToFile(path("a.bin"), bytes));
    EXPECT_EQ(fs::file_size(path("a.bin")), bytes.size());
    EXPECT_EQ(readBytesFromFile(path("a.bin")), bytes);
    // Saving truncates.
    ASSERT_TRUE(saveBytesToFile(path("a.bin"), Bytes{1, 2}));
    EXPECT_EQ(readBytesFromFile(path("a.bin")), (Bytes{1, 2}));
    ASSERT_TRUE(saveBytesToFile(path("empty"), Bytes{}));
    // An empty file gives an empty vector, which differs from the nullopt of a missing one.
    EXPECT_EQ(readBytesFromFile(path("empty")), Bytes{});
}

TEST_F(ByteFile, FailsCleanly) {
    EXPECT_FALSE(readBytesFromFile(path("missing")));
    // fopen creates the file but not the folders above it.
    EXPECT_FALSE(saveBytesToFile(path("no/such/folder/x"), Bytes{1}));
    ASSERT_TRUE(saveBytesToFile(path("big"), Bytes(70000, 1)));
    // The limit is inclusive: 70000 bytes are refused at one less and accepted at exactly 70000.
    EXPECT_FALSE(readBytesFromFile(path("big"), 69999));
    EXPECT_TRUE(readBytesFromFile(path("big"), 70000));
}

} // namespace
} // namespace lumox::streams
