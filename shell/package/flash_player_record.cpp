/*
 * Converts the Flash Player record between its fixed 276-byte form and a struct, and loads it from
 * the resources. Parsing rejects a wrong size, version or kind before it fills the struct.
 */
#include "shell/package/flash_player_record.h"

#include "shell/package/byte_reader.h"
#include "shell/package/byte_writer.h"
#include "shell/package/blob_resource.h"

#include <algorithm>

namespace lumox::package {
namespace {

constexpr std::size_t kPathBytes = 260;

} // namespace

std::optional<FlashPlayerRecord> parseFlashPlayerRecord(crypto::ByteSpan bytes) {
    if (bytes.size() != kFlashPlayerRecordSize) return std::nullopt;
    ByteReader reader(bytes);
    if (reader.u32() != 1) return std::nullopt;
    const std::uint32_t kind = reader.u32();
    // The range is checked before the cast, so the enum holds one of its named values.
    if (kind > std::uint32_t(FlashPlayerKind::QuietInstaller)) return std::nullopt;
    const crypto::ByteSpan path = reader.bytes(kPathBytes);
    FlashPlayerRecord record;
    record.kind = FlashPlayerKind(kind);
    // The search stops one byte early, so a field without a NUL gives 259 characters, not 260.
    record.relativePath.assign(path.begin(), std::find(path.begin(), path.end() - 1, 0));
    return record;
}

std::optional<Bytes> serializeFlashPlayerRecord(const FlashPlayerRecord& record) {
    // Refusing 260 leaves room for a closing NUL.
    if (record.relativePath.size() >= kPathBytes) return std::nullopt;
    ByteWriter writer;
    writer.u32(1);
    writer.u32(std::uint32_t(record.kind));
    Bytes path(kPathBytes, 0);
    std::copy(record.relativePath.begin(), record.relativePath.end(), path.begin());
    writer.bytes(path);
    // The reserved fields complete the size parsing demands: 4 + 4 + 260 + 4 + 4 = 276.
    writer.u32(0);
    writer.u32(0);
    return writer.take();
}

std::optional<FlashPlayerRecord> readFlashPlayerRecord(ResourceSource& resources) {
    // Read without a message: a missing or failing blob simply means no package.
    const std::optional<Bytes> record = loadBlobResource(resources, "KAVREL", "FP", nullptr);
    if (!record) return std::nullopt;
    return parseFlashPlayerRecord(*record);
}

} // namespace lumox::package
