/*
 * Moves bytes between callers and one owned C library FILE handle, building numbers, lines and
 * strings from single bytes or short runs of them. The factories give nothing on failure, so the
 * other methods use file_ without testing it; only a moved-from stream holds null, and it may only
 * be destroyed. Reads, writes and unget pass through turnTo, which compares the wanted direction
 * with last_. Code that repositions the file itself, setPosition and shrink, sets last_ back to
 * None. Numbers are put together lowest byte first by shifting, so the result does not depend on
 * the host's byte order.
 */
#include "hostlib/streams/file_stream.h"

#include "hostlib/streams/file_platform.h"

#include <algorithm>
#include <bit>
#include <new>

namespace lumox::streams {

namespace {
// The most that read() enlarges its buffer by before it knows whether the bytes exist.
constexpr std::size_t kReadPiece = 65536;
// The letters the run-time libraries accept after the first one.
constexpr std::string_view kModeLetters = "+btcnSRTD";
} // namespace

// Letters are replaced where they stand and repeats are kept: "a+t" gives "a+b", "wtb" gives
// "wbb", and "w+", with neither letter, gives "w+b".
std::optional<std::string> BinaryMode(std::string_view mode) {
    if (mode.empty() || std::string_view("rwa").find(mode[0]) == std::string_view::npos) return std::nullopt;
    std::string binary;
    bool hadKind = false;
    for (std::size_t i = 0; i < mode.size(); ++i) {
        char c = mode[i];
        // The first letter was checked above and is not in kModeLetters, so index 0 has to be
        // skipped here.
        if (i > 0 && kModeLetters.find(c) == std::string_view::npos) return std::nullopt;
        if (c == 't' || c == 'b') {
            c = 'b';
            hadKind = true;
        }
        binary += c;
    }
    if (!hadKind) binary += 'b';
    return binary;
}

std::optional<FileStream> FileStream::open(const std::string& path, std::string_view mode) {
    const std::optional<std::string> binary = BinaryMode(mode);
    // Checked before fopen, so a rejected mode can neither create nor empty a file.
    if (!binary || path.empty()) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), binary->c_str());
    if (file == nullptr) return std::nullopt;
    return FileStream(file);
}

// "r+b" needs write access too, so a file that may only be read gives nothing.
std::optional<FileStream> FileStream::openExisting(const std::string& path) {
    if (!PathExists(path)) return std::nullopt;
    return open(path, "r+b");
}

std::optional<FileStream> FileStream::temporary() {
    std::FILE* file = OpenTemporaryFile();
    if (file == nullptr) return std::nullopt;
    return FileStream(file);
}

// Clearing the source leaves one owner; otherwise both destructors would close the same handle.
// last_ moves along because it describes the handle's state.
FileStream::FileStream(FileStream&& other) noexcept : file_(other.file_), last_(other.last_) { other.file_ = nullptr; }

FileStream::~FileStream() {
    // fclose also writes out what is still buffered, so output reaches the file without a flush()
    // call.
    if (file_ != nullptr) std::fclose(file_);
}

void FileStream::turnTo(Direction direction) {
    // Runs in one direction skip the seek, and so does the first operation after opening or
    // setPosition. A successful fseek also clears the end-of-file flag and drops a byte pushed
    // back by unget.
    if (last_ != Direction::None && last_ != direction) std::fseek(file_, 0, SEEK_CUR);
    last_ = direction;
}

std::size_t FileStream::readBytes(std::uint8_t* out, std::size_t n) {
    turnTo(Direction::Reading);
    return std::fread(out, 1, n, file_);
}

// Works for types of 2, 4 or 8 bytes, the sizes for which Unsigned matches T as bit_cast demands.
// The loop runs from the last byte to the first: 34 12 becomes 0x12, then 0x1234.
template <typename T>
T FileStream::readLittleEndian() {
    std::uint8_t raw[sizeof(T)] = {};
    // The count is not looked at: bytes missing at the end stay zero from the initializer, so a
    // lone 05 read as a short gives 5.
    readBytes(raw, sizeof raw);
    using Unsigned = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                     std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>;
    Unsigned bits = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) bits = Unsigned(bits << 8 | raw[i]);
    return std::bit_cast<T>(bits);
}

int FileStream::get() {
    turnTo(Direction::Reading);
    const int c = std::fgetc(file_);
    // The C standard only promises that EOF is negative; the reading loops below compare with -1.
    return c == EOF ? -1 : c;
}

std::int16_t FileStream::getShort() { return readLittleEndian<std::int16_t>(); }
std::int32_t FileStream::getLong() { return readLittleEndian<std::int32_t>(); }
float FileStream::getFloat() { return readLittleEndian<float>(); }
double FileStream::getDouble() { return readLittleEndian<double>(); }

Bytes FileStream::read(std::uint64_t count) {
    // Grows by what arrives, so a huge count never becomes a huge allocation.
    Bytes out;
    // With 100000 asked of a 70000-byte file, the first piece brings 65536 bytes, the second asks
    // for 34464 and gets 4464, and the short piece ends the loop.
    const std::uint64_t limit = std::min<std::uint64_t>(count, kMaxStreamLength);
    // When growing the buffer fails, the handler falls through and the caller gets what out holds
    // by then.
    try {
        while (out.size() < limit) {
            const std::size_t piece = std::size_t(std::min<std::uint64_t>(kReadPiece, limit - out.size()));
            const std::size_t old = out.size();
            out.resize(old + piece);
            const std::size_t n = readBytes(out.data() + old, piece);
            // Cuts off the part of the piece that was not filled, so no padding zeros reach the
            // caller.
            out.resize(old + n);
            if (n < piece) break;
        }
    } catch (const std::bad_alloc&) {
    }
    return out;
}

std::string FileStream::readLine() {
    std::string line;
    for (int c = get(); c != -1; c = get()) {
        line += char(c);
        if (c == '\n') break;
    }
    // The CR test sits inside the LF test, so a CR at the very end of the file stays in the line.
    // An empty result can mean an empty line or the end; eof() tells them apart.
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    return line;
}

std::string FileStream::readString() {
    std::string text;
    for (int c = get(); c != -1 && c != 0; c = get()) text += char(c);
    return text;
}

// Units are stored low byte first and a zero unit ends the text without being added. A single odd
// byte at the end is consumed and dropped.
std::u16string FileStream::readUnicodeString() {
    std::u16string text;
    for (;;) {
        std::uint8_t raw[2];
        if (readBytes(raw, 2) < 2) return text;
        const auto unit = char16_t(raw[0] | raw[1] << 8);
        if (unit == 0) return text;
        text += unit;
    }
}

bool FileStream::put(std::uint8_t byte) {
    turnTo(Direction::Writing);
    return std::fputc(byte, file_) != EOF;
}

// Low byte first: 0x1234 is written as 34 12.
bool FileStream::putShort(std::uint16_t value) {
    const std::uint8_t raw[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
    return write(raw);
}

// Takes the bit pattern apart from the low end: 0.5 is 0x3F000000 and is written as 00 00 00 3F.
bool FileStream::putFloat(float value) {
    auto bits = std::bit_cast<std::uint32_t>(value);
    std::uint8_t raw[4];
    for (std::uint8_t& byte : raw) {
        byte = std::uint8_t(bits);
        bits >>= 8;
    }
    return write(raw);
}

bool FileStream::write(std::span<const std::uint8_t> bytes) {
    turnTo(Direction::Writing);
    // An empty span counts as success without calling fwrite, since its data pointer may be null.
    // A partial write gives false.
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

bool FileStream::unget(std::uint8_t byte) {
    // Has to count as reading: after a write, the next get() would otherwise seek and lose the
    // pushed-back byte.
    turnTo(Direction::Reading);
    return std::ungetc(byte, file_) != EOF;
}

bool FileStream::flush() { return std::fflush(file_) == 0; }

std::optional<std::uint64_t> FileStream::position() { return FilePosition(file_); }

bool FileStream::setPosition(std::uint64_t position) {
    last_ = Direction::None;  // a seek allows either direction next
    return SeekFile(file_, position);
}

bool FileStream::eof() const { return std::feof(file_) != 0; }

std::optional<std::uint64_t> FileStream::length() { return FileLength(file_); }

bool FileStream::shrink(std::uint64_t newLength) {
    const std::optional<std::uint64_t> current = length();
    if (!current || newLength >= *current) return false;
    // Done before the cut so that the position cannot end up past the new end, as position 7 would
    // in a file cut to 4 bytes.
    std::rewind(file_);
    last_ = Direction::None;
    return TruncateFile(file_, newLength);
}

} // namespace lumox::streams
