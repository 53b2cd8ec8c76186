// The Flash Player package record ("FP", exactly 276 bytes after inflation): a Flash Player
// installer or control file carried among the additional files. Any other size means there is
// none (the packaging tool writes a single byte then).
//   u32 version (1), u32 kind, 260-byte ANSI relative path (NUL-padded), u32 reserved x 2.
#pragma once

#include "shell/package/resource_source.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumox::package {

constexpr std::size_t kFlashPlayerRecordSize = 276;

enum class FlashPlayerKind : std::uint32_t {
    ControlFile = 0,        // the control file itself
    CabinetInstaller = 1,   // a self-extracting installer carrying the control in a cabinet
    QuietInstaller = 2,     // an installer run with /Q /S and awaited
};

struct FlashPlayerRecord {
    FlashPlayerKind kind = FlashPlayerKind::ControlFile;
    std::string relativePath;

    bool operator==(const FlashPlayerRecord&) const = default;
};

std::optional<FlashPlayerRecord> parseFlashPlayerRecord(crypto::ByteSpan bytes);
// None when the path does not fit its field.
std::optional<Bytes> serializeFlashPlayerRecord(const FlashPlayerRecord& record);

// Reads "FP" without any message: a missing or failing blob is simply no package.
std::optional<FlashPlayerRecord> readFlashPlayerRecord(ResourceSource& resources);

} // namespace lumox::package
