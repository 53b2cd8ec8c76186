/*
 * Keeps a byte buffer with separate read and write positions. Reads go through readInto, which
 * copies, advances and sets the end state when it runs short. Writes go through the span form of
 * write, which checks mode and limit before it changes anything; only unget edits a byte directly.
 * The positions stay within the content, because no method shrinks it and seek refuses targets
 * past the end.
 */
#include "hostlib/streams/string_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace lumox::streams {

// Other bits are dropped, so a mode of 4 becomes 0: a stream that neither reads nor writes.
StringStream::StringStream(int mode) : mode_(mode & (STREAM_IN | STREAM_OUT)) {}

StringStream StringStream::holding(Bytes bytes) {
    StringStream stream;
    stream.bytes_ = std::move(bytes);
    stream.writePos_ = stream.bytes_.size();
    return stream;
}

std::size_t StringStream::available() const {
    // A stream without STREAM_IN reports 0 here, so the reads behave as at the end and need no
    // mode test of their own.
    return readable() && readPos_ < bytes_.size() ? bytes_.size() - readPos_ : 0;
}

std::size_t StringStream::readInto(std::uint8_t* out, std::size_t n) {
    const std::size_t taken = std::min(n, available());
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (taken) std::memcpy(out, bytes_.data() + readPos_, taken);
    readPos_ += taken;
    // Only a shortage counts: with 3 bytes left, reading 3 leaves the state alone and reading 4
    // sets it.
    if (taken < n) eof_ = true;
    return taken;
}

template <typename T>
T StringStream::readLittleEndian() {
    // Zeroed so that missing bytes count as 0: a lone byte 05 read by getLong gives 5.
    std::uint8_t raw[sizeof(T)] = {};
    readInto(raw, sizeof raw);
    using Unsigned = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                     std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>;
    Unsigned bits = 0;
    // Runs from the last byte down, so 34 12 builds 0x12 and then 0x1234.
    for (std::size_t i = sizeof(T); i-- > 0;) bits = Unsigned(bits << 8 | raw[i]);
    return std::bit_cast<T>(bits);
}

int StringStream::get() {
    std::uint8_t byte;
    // The byte is widened from an unsigned type, so 255 stays distinct from STREAM_EOF, which is
    // -1.
    return readInto(&byte, 1) == 1 ? int(byte) : int(STREAM_EOF);
}

std::int16_t StringStream::getShort() { return readLittleEndian<std::int16_t>(); }
std::int32_t StringStream::getLong() { return readLittleEndian<std::int32_t>(); }
float StringStream::getFloat() { return readLittleEndian<float>(); }
double StringStream::getDouble() { return readLittleEndian<double>(); }

Bytes StringStream::read(std::uint64_t count) {
    // Only what is there is allocated, whatever the count asks for.
    const std::size_t n = std::size_t(std::min<std::uint64_t>(count, available()));
    Bytes out(n);
    readInto(out.data(), n);
    // The count was already capped for readInto, which therefore sees no shortage; it has to be
    // noted here.
    if (n < count) eof_ = true;
    return out;
}

// LF ends a line; CR followed by LF or by the end ends it too, with that LF; a CR followed by
// anything else is dropped and the line goes on.
std::string StringStream::readLine() {
    std::string line;
    // Sets the end state, which tells this empty result from an empty line, where the LF is
    // consumed and the state is not touched.
    if (available() == 0) {
        eof_ = true;
        return line;
    }
    // The content a CR b CR LF c gives "ab" on the first call and "c" on the second, which also
    // sets the end state.
    for (;;) {
        const int c = get();
        if (c == STREAM_EOF || c == '\n') break;
        if (c == '\r') {
            if (available() == 0) {
                eof_ = true;
                break;
            }
            // Only peeks, so that a byte other than LF is still there for the next pass to add to
            // the line.
            if (bytes_[readPos_] == '\n') {
                ++readPos_;
                break;
            }
            continue;
        }
        line += char(c);
    }
    return line;
}

std::string StringStream::readString() {
    std::string text;
    for (int c = get(); c != STREAM_EOF && c != 0; c = get()) text += char(c);
    return text;
}

std::u16string StringStream::readUnicodeString() {
    std::u16string text;
    // A leftover odd byte is completed with 0: 41 00 42 gives "AB" and sets the end state.
    while (available() > 0) {
        const auto unit = char16_t(readLittleEndian<std::uint16_t>());
        if (unit == 0) return text;
        text += unit;
    }
    eof_ = true;
    return text;
}

bool StringStream::write(std::span<const std::uint8_t> data) {
    if ((mode_ & STREAM_OUT) == 0) return false;
    // Comparing with the room left, instead of adding first, keeps a huge size from wrapping
    // round.
    if (data.size() > kMaxStreamLength - writePos_) return false;
    const std::size_t end = writePos_ + data.size();
    try {
        // Grows only when needed: writing 2 bytes at position 1 of 5 keeps the length at 5 and the
        // last two bytes intact.
        if (end > bytes_.size()) bytes_.resize(end);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!data.empty()) std::memcpy(bytes_.data() + writePos_, data.data(), data.size());
    writePos_ = end;
    return true;
}

bool StringStream::write(std::string_view data) {
    return write(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

template <typename T>
bool StringStream::writeLittleEndian(T value) {
    // The narrowest carrier type is 16 bits, so a one-byte type would not match it; put writes
    // single bytes directly.
    static_assert(sizeof(T) >= 2);
    using Unsigned = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                     std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>;
    auto bits = std::bit_cast<Unsigned>(value);
    std::uint8_t raw[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i, bits = Unsigned(bits >> 8)) raw[i] = std::uint8_t(bits);
    return write(std::span<const std::uint8_t>(raw, sizeof raw));
}

bool StringStream::put(std::uint8_t byte) { return write(std::span(&byte, 1)); }
bool StringStream::putShort(std::uint16_t value) { return writeLittleEndian(value); }
bool StringStream::putLong(std::uint32_t value) { return writeLittleEndian(value); }
bool StringStream::putFloat(float value) { return writeLittleEndian(value); }
bool StringStream::putDouble(double value) { return writeLittleEndian(value); }

bool StringStream::writeString(std::string_view ansi) {
    // One write, so that a string that does not fit leaves no half behind.
    std::string withNul(ansi);
    // A 0 byte inside the text is written as well, and readString will stop at it.
    withNul += '\0';
    return write(std::string_view(withNul));
}

bool StringStream::writeUnicodeString(std::u16string_view text) {
    Bytes raw;
    raw.reserve(2 * text.size() + 2);
    for (char16_t unit : text) {
        raw.push_back(std::uint8_t(unit));
        raw.push_back(std::uint8_t(unit >> 8));
    }
    raw.insert(raw.end(), {0, 0});
    return write(raw);
}

bool StringStream::unget(std::optional<std::uint8_t> byte) {
    if (readPos_ == 0 || !readable()) return false;
    // The byte replaces the one already there, so the length never changes: after one get on
    // "abc", ungetting x leaves "xbc" with the read position at 0.
    if (byte && bytes_[readPos_ - 1] != *byte) {
        if ((mode_ & STREAM_OUT) == 0) return false;
        bytes_[readPos_ - 1] = *byte;
    }
    --readPos_;
    // There is a byte to read again, so the end state is cleared here as it is in seek.
    eof_ = false;
    return true;
}

bool StringStream::setLength(std::int64_t newLength) {
    // Negative values already fail the first test, so the cast in the second sees only positive
    // numbers.
    if (newLength <= std::int64_t(bytes_.size()) || std::uint64_t(newLength) > kMaxStreamLength) {
        return false;
    }
    // Must be noted before the resize changes the size. With 3 bytes and a new length of 10, a
    // write position of 3 moves to 10, while one of 1 stays.
    const bool writeAtEnd = writePos_ == bytes_.size();
    try {
        bytes_.resize(std::size_t(newLength));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (writeAtEnd) writePos_ = bytes_.size();
    return true;
}

bool StringStream::seek(std::size_t& position, std::int64_t target) {
    if (target < 0) return false;
    eof_ = false;
    // The end itself is a valid position: with 5 bytes, 5 is accepted and 6 is refused, though the
    // end state is cleared in both cases.
    if (std::uint64_t(target) > bytes_.size()) return false;
    position = std::size_t(target);
    return true;
}

void StringStream::setReadPosition(std::int64_t position) { seek(readPos_, position); }
void StringStream::setWritePosition(std::int64_t position) { seek(writePos_, position); }

} // namespace lumox::streams
