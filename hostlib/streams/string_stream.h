// The in-memory byte stream behind the StringStream class: a growable buffer with independent read
// and write positions and an end-of-data state. Everything here is bytes; the class binding turns
// strings into ANSI or UTF-16 bytes and back, and script values into the widths written here.
//
// Multi-byte values are little-endian. A read that finds too few bytes takes what there is (the
// missing bytes count as 0) and sets the end-of-data state, which stays set until a position is
// assigned. Writes go at the write position, overwriting or extending the content; they work
// whatever the end-of-data state. A stream opened without STREAM_IN reads nothing, one without
// STREAM_OUT writes nothing.
#pragma once

#include "hostlib/streams/byte_buffer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumox::streams {

enum StreamMode : int { STREAM_IN = 1, STREAM_OUT = 2, STREAM_EOF = -1 };

class StringStream {
public:
    explicit StringStream(int mode = STREAM_IN | STREAM_OUT);
    // A stream holding `bytes` (mode in and out), read from the start; writes append.
    static StringStream holding(Bytes bytes);

    // Reads.
    int get();                 // the next byte 0-255, or -1 at the end
    std::int16_t getShort();
    std::int32_t getLong();
    float getFloat();
    double getDouble();
    Bytes read(std::uint64_t count); // at most count bytes (fewer at the end)
    std::string readLine();          // without CR or LF; see string_stream.cpp
    std::string readString();        // up to a 0 byte (consumed) or the end
    std::u16string readUnicodeString(); // up to a 0 unit (consumed) or the end

    // Writes; false when nothing was written (no STREAM_OUT, or past kMaxStreamLength).
    bool write(std::span<const std::uint8_t> bytes);
    bool write(std::string_view bytes);
    bool put(std::uint8_t byte);
    bool putShort(std::uint16_t value);
    bool putLong(std::uint32_t value);
    bool putFloat(float value);
    bool putDouble(double value);
    bool writeString(std::string_view ansi);          // the bytes and one 0 byte
    bool writeUnicodeString(std::u16string_view text); // the units and one 0 unit

    // Puts `byte` back before the read position; without a byte steps back one. False at the
    // start, or when the stream is not writable and the byte differs from the one there.
    bool unget(std::optional<std::uint8_t> byte = std::nullopt);

    // The whole content, whatever the positions; positions and state are untouched.
    const Bytes& content() const { return bytes_; }
    std::size_t length() const { return bytes_.size(); }
    // Grows the content with zero bytes to `newLength`; smaller, negative or over-limit values
    // do nothing. A write position at the old end moves to the new end. False when unchanged.
    bool setLength(std::int64_t newLength);

    std::size_t readPosition() const { return readPos_; }
    std::size_t writePosition() const { return writePos_; }
    // Negative positions are ignored. Otherwise the end-of-data state is cleared and the position
    // moves, unless it lies beyond the end (then it stays, as a failed seek leaves it).
    void setReadPosition(std::int64_t position);
    void setWritePosition(std::int64_t position);

    bool eof() const { return eof_; }
    int mode() const { return mode_; }

private:
    bool readable() const { return (mode_ & STREAM_IN) != 0; }
    std::size_t available() const;
    // Copies up to n bytes into out (the rest of out stays 0); sets eof when short.
    std::size_t readInto(std::uint8_t* out, std::size_t n);
    template <typename T> T readLittleEndian();
    template <typename T> bool writeLittleEndian(T value);
    bool seek(std::size_t& position, std::int64_t target);

    Bytes bytes_;
    std::size_t readPos_ = 0;
    std::size_t writePos_ = 0;
    bool eof_ = false;
    int mode_;
};

} // namespace lumox::streams
