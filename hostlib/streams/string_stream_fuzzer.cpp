// The input inflated as a zlib stream, then read as a program of stream operations: each byte
// picks an operation and the following bytes are its operands.
#include "hostlib/streams/string_stream.h"
#include "hostlib/streams/zlib_buffer.h"

#include <cstdint>

using namespace lumox::streams;

// Checks no results itself; a run fails by crashing or by tripping a sanitizer. The low two bits
// of the first byte choose the open mode, so streams that can't read or write are covered too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    if (auto inflated = zlibUncompress(input, 1 << 20)) (void)crc32Of(*inflated);

    StringStream s(size > 0 ? data[0] & 3 : 3);
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t op = data[i];
        // The operand is the next byte, or 0 at the end. Cases with `++i` consume it; in the
        // others it also serves as the next operation. For example, 5 then 9 calls read(9), then
        // put.
        const std::uint8_t arg = i + 1 < size ? data[i + 1] : 0;
        switch (op % 20) {
        case 0: s.get(); break;
        case 1: s.getShort(); break;
        case 2: s.getLong(); break;
        case 3: s.getFloat(); break;
        case 4: s.getDouble(); break;
        case 5: s.read(arg); break;
        case 6: s.readLine(); break;
        case 7: s.readString(); break;
        case 8: s.readUnicodeString(); break;
        case 9: s.put(arg); ++i; break;
        case 10: s.putShort(std::uint16_t(arg * 257)); ++i; break;
        case 11: s.putDouble(arg / 3.0); ++i; break;
        // The data starts at the operation byte itself, and the min keeps the span within the
        // input.
        case 12: s.write(input.subspan(i, std::min<std::size_t>(arg % 32, size - i))); break;
        case 13: s.writeString("ab\r\nc"); break;
        case 14: s.writeUnicodeString(u"\u00e9\n"); break;
        case 15: s.unget(arg % 2 ? std::optional<std::uint8_t>(arg) : std::nullopt); break;
        // Asks for lengths from 100 below to 155 above the present one, covering refusal and
        // growth.
        case 16: s.setLength(std::int64_t(s.length()) + arg - 100); ++i; break;
        case 17: s.setReadPosition(std::int64_t(arg) - 10); ++i; break;
        case 18: s.setWritePosition(std::int64_t(arg) - 10); ++i; break;
        default:
            // Levels run from -1 to 10, and 10 is one zlib rejects.
            if (auto packed = zlibCompress(s.content(), arg % 12 - 1, 1 << 20)) {
                (void)zlibUncompress(*packed, 1 << 20);
            }
            break;
        }
    }
    return 0;
}
