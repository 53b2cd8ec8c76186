#include "shell/objects/movie_info.h"

#include "engine/objects/script_object.h"
#include "engine/symbols/symbol_table.h"
#include "framework/handles/unique_handle.h"
#include "shell/mainframe/layout/projector.h"
#include "shell/swf/swf_header.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace lumox::objects {
namespace {

// Enough of a compressed movie for its header to inflate.
constexpr DWORD kHeaderBytes = 4096;

bool ReadAt(HANDLE file, std::uint64_t offset, void* buffer, DWORD size, DWORD& read) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && ReadFile(file, buffer, size, &read, nullptr);
}

// The first bytes of the movie: the file's own, or those of the movie a projector carries.
std::optional<std::vector<std::uint8_t>> MovieBytes(const std::string& path) {
    framework::UniqueKernelHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(size.QuadPart);

    std::uint64_t offset = 0, length = fileSize;
    std::array<std::uint8_t, 2> first{};
    std::array<std::uint8_t, 4> last{};
    DWORD read = 0;
    if (fileSize >= 6 && ReadAt(file.get(), 0, first.data(), 2, read) && read == 2 &&
        ReadAt(file.get(), fileSize - 4, last.data(), 4, read) && read == 4) {
        if (auto movie = mainframe::locateProjectorMovie(first, fileSize, last)) {
            offset = movie->offset;
            length = movie->length;
        }
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(length, kHeaderBytes)));
    if (!ReadAt(file.get(), offset, bytes.data(), static_cast<DWORD>(bytes.size()), read)) return std::nullopt;
    bytes.resize(read);
    return bytes;
}

void Put(Engine& engine, ScriptObject* object, std::string_view name, std::int64_t value) {
    ObjectPut(engine, object, Intern(engine, name), Value::Integer(value));
}

} // namespace

Value MovieInfoValue(Engine& engine, const std::string& path) {
    const auto bytes = MovieBytes(path);
    if (!bytes) return Value::Null();
    const swf::HeaderResult read = swf::ReadHeader(*bytes);
    if (!read.header) return Value::Null();
    const swf::Header& header = *read.header;

    ScriptObject* frame = NewObject(engine);
    Put(engine, frame, "xMin", static_cast<std::int64_t>(header.frameTwips.xMin * 0.05));
    Put(engine, frame, "xMax", static_cast<std::int64_t>(header.frameTwips.xMax * 0.05));
    Put(engine, frame, "yMin", static_cast<std::int64_t>(header.frameTwips.yMin * 0.05));
    Put(engine, frame, "yMax", static_cast<std::int64_t>(header.frameTwips.yMax * 0.05));
    ScriptObject* info = NewObject(engine);
    ObjectPut(engine, info, Intern(engine, "frameSize"), Value::Object(frame));
    Put(engine, info, "rate", header.frameRate88 >> 8);
    Put(engine, info, "frameCount", header.frameCount);
    Put(engine, info, "version", header.version);
    Put(engine, info, "size", header.fileLength);
    return Value::Object(info);
}

} // namespace lumox::objects
