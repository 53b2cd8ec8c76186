// The byte stream over an open C library file behind the FileStream class: always binary, the
// same little-endian layouts as StringStream. A stream opened for both directions may switch
// between reading and writing at any time: the switch seeks in place first, which the C library
// requires and scripts never did.
#pragma once

#include "hostlib/streams/byte_buffer.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumox::streams {

// `mode` with each 't' or 'b' made 'b', and "b" appended when it had neither; none when it is
// not a mode the C library accepts (r, w or a, then + and the run-time library's letters).
std::optional<std::string> BinaryMode(std::string_view mode);

class FileStream {
public:
    // None when the mode is not one (BinaryMode) or the file cannot be opened.
    static std::optional<FileStream> open(const std::string& path, std::string_view mode);
    // An existing file opened "r+b"; none when the path does not exist or cannot be opened.
    static std::optional<FileStream> openExisting(const std::string& path);
    // A new temporary file, deleted when closed.
    static std::optional<FileStream> temporary();

    FileStream(FileStream&& other) noexcept;
    FileStream& operator=(FileStream&&) = delete;
    ~FileStream();

    int get();  // fgetc: 0-255 or -1 at the end
    std::int16_t getShort();
    std::int32_t getLong();
    float getFloat();
    double getDouble();
    Bytes read(std::uint64_t count);  // at most count bytes, read in pieces
    std::string readLine();           // up to LF or the end, a trailing CR LF or LF removed
    std::string readString();         // up to a 0 byte (consumed) or the end
    std::u16string readUnicodeString();

    bool put(std::uint8_t byte);
    bool putShort(std::uint16_t value);
    bool putFloat(float value);
    bool write(std::span<const std::uint8_t> bytes);
    bool unget(std::uint8_t byte);
    bool flush();

    std::optional<std::uint64_t> position();
    bool setPosition(std::uint64_t position);
    bool eof() const;
    std::optional<std::uint64_t> length();
    // Smaller lengths only: rewinds to the start and cuts the file.
    bool shrink(std::uint64_t newLength);

private:
    explicit FileStream(std::FILE* file) : file_(file) {}
    enum class Direction { None, Reading, Writing };
    void turnTo(Direction direction);
    std::size_t readBytes(std::uint8_t* out, std::size_t n);
    template <typename T> T readLittleEndian();

    std::FILE* file_;
    Direction last_ = Direction::None;
};

} // namespace lumox::streams
