// The file stream under the class: mode rewriting, direction switches, lines, lengths.
#include "hostlib/streams/file_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

namespace lumox::streams {
namespace {

// Gives each test an empty folder of its own; the random number in its name keeps runs at the same
// time apart.
class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("lumox-file-stream-test-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path(const char* name) const { return (folder / name).string(); }
    // Opens the file a second time, so a stream still writing to it has to be flushed or closed
    // first.
    std::string contents(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary ofstream is destroyed at the end of the statement, so the bytes are on disk
    // when this returns.
    void writeFile(const char* name, const std::string& bytes) const { std::ofstream(path(name), std::ios::binary) << bytes; }
    std::filesystem::path folder;
};

TEST(BinaryMode, TextAndBinaryLettersBecomeBinary) {
    const std::pair<const char*, const char*> cases[] = {
        {"rt", "rb"}, {"r", "rb"}, {"w+", "w+b"}, {"a+t", "a+b"}, {"rb", "rb"}, {"wtb", "wbb"}, {"r+bD", "r+bD"},
    };
    for (auto [mode, binary] : cases) EXPECT_EQ(BinaryMode(mode), binary) << mode;
    // In turn: no letter at all, two wrong first letters, a comma, which is not among the accepted
    // letters, and a byte outside ASCII.
    for (const char* bad : {"", "x", "q+", "r,ccs=UTF-8", "w\xff"}) EXPECT_FALSE(BinaryMode(bad)) << bad;
}

TEST_F(FileStreamTest, TextModeStillWritesCrLfUntouched) {
    {
        auto f = FileStream::open(path("t"), "wt");
        ASSERT_TRUE(f);
        // Bytes that Windows text mode would treat specially: a bare LF would gain a CR, and 0x1A
        // would end the input when read back.
        const std::uint8_t bytes[] = {'a', '\n', 'b', '\r', '\n', 0x1A, 'c'};
        EXPECT_TRUE(f->write(bytes));
    }
    // The literal is split because c is a hex digit and would otherwise become part of the \x1A
    // escape.
    EXPECT_EQ(contents("t"), std::string("a\nb\r\n\x1A" "c", 7));
    auto f = FileStream::open(path("t"), "rt");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->readLine(), "a");
    EXPECT_EQ(f->readLine(), "b");
    EXPECT_EQ(f->readLine(), "\x1A" "c");
    // Nothing is left here, so the line is empty and only eof() shows that it was not a real empty
    // line.
    EXPECT_EQ(f->readLine(), "");
    EXPECT_TRUE(f->eof());
}

TEST_F(FileStreamTest, ReadLineKeepsACrThatIsNotBeforeLf) {
    writeFile("lines", "one\r\ntwo\rthree\n\nlast\r");
    auto f = FileStream::openExisting(path("lines"));
    ASSERT_TRUE(f);
    // The third result is the empty line between two LFs; the fifth comes from reading past the
    // end.
    for (const char* line : {"one", "two\rthree", "", "last\r", ""}) EXPECT_EQ(f->readLine(), line);
}

TEST_F(FileStreamTest, WritingThenReadingWithoutASeekWorks) {
    auto f = FileStream::open(path("rw"), "w+");
    ASSERT_TRUE(f);
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    f->write(bytes);
    // Position 1 holds the 2. Reading it moves to position 2, where the 9 goes, and the next read
    // has to continue with the 4 at position 3.
    ASSERT_TRUE(f->setPosition(1));
    EXPECT_EQ(f->get(), 2);
    f->put(9);  // overwrites the 3, right after a read
    EXPECT_EQ(f->get(), 4);
    EXPECT_EQ(f->get(), -1);
    // The pushed-back z lives only in the stream's buffer, so the file compared below does not
    // contain it.
    EXPECT_TRUE(f->unget('z'));
    EXPECT_EQ(f->get(), 'z');
    f->flush();
    EXPECT_EQ(contents("rw"), std::string("\x01\x02\x09\x04", 4));
}

TEST_F(FileStreamTest, LengthOnlyShrinksAndRewinds) {
    writeFile("long", "0123456789");
    auto f = FileStream::openExisting(path("long"));
    ASSERT_TRUE(f);
    f->setPosition(7);
    // Refused before the rewind, so the position set above is still 7 afterwards.
    EXPECT_FALSE(f->shrink(20));
    EXPECT_EQ(f->length(), 10u);
    EXPECT_EQ(f->position(), 7u);
    EXPECT_TRUE(f->shrink(4));
    EXPECT_EQ(f->position(), 0u);
    EXPECT_EQ(f->length(), 4u);
    // Asking for more than is left returns the four remaining bytes, and the short read sets the
    // end-of-file flag.
    EXPECT_EQ(f->read(100), (Bytes{'0', '1', '2', '3'}));
    EXPECT_TRUE(f->eof());
}

TEST_F(FileStreamTest, OpeningFailuresGiveNothing) {
    EXPECT_FALSE(FileStream::openExisting(path("missing")));
    // fopen does not create folders, so even a writing mode fails here.
    EXPECT_FALSE(FileStream::open(path("no/such/folder/file"), "w"));
    EXPECT_FALSE(FileStream::open(path("x"), "bogus"));
}

// Sets TMP, or removes it when there is no value.
void SetTmp(const std::optional<std::string>& value) {
#ifdef _WIN32
    _putenv_s("TMP", value ? value->c_str() : "");
#else
    // The 1 lets setenv replace a value that is already there.
    if (value) setenv("TMP", value->c_str(), 1);
    else unsetenv("TMP");
#endif
}

TEST_F(FileStreamTest, TemporaryFileIsMadeInTmpAndGoesWhenClosed) {
    const char* old = std::getenv("TMP");
    // Copied into a string because changing the variable may invalidate the pointer getenv
    // returned.
    const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    SetTmp(folder.string());
    // Occupies a name in the folder, so the test can show that a file already there is neither
    // reused nor overwritten.
    writeFile("~sk1.tmp", "taken");  // the next free number is used
    {
        auto f = FileStream::temporary();
        ASSERT_TRUE(f);
        const std::uint8_t bytes[] = {'t', 'm', 'p'};
        EXPECT_TRUE(f->write(bytes));
        // Moves back to the start, as the write left the position at 3.
        f->setPosition(0);
        EXPECT_EQ(f->read(3), (Bytes{'t', 'm', 'p'}));
        EXPECT_EQ(f->length(), 3u);
    }
    // The variable belongs to the whole process, so it is put back for the tests that follow.
    SetTmp(saved);
    EXPECT_EQ(contents("~sk1.tmp"), "taken");
    // Only the occupied name is left: the temporary file went when f was destroyed at the end of
    // the block.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

} // namespace
} // namespace lumox::streams
