// The settings record of the window, interaction, behaviour, help and About box: packaged as "ST"
// and kept in the profile as the saved options, in one serialization. Members are in record
// order, which settingsFields() fixes; the two reserved u32 fields that are written 0 and ignored
// (after helpFile and after pictureFile) have no member.
#pragma once

#include "shell/package/byte_reader.h"
#include "shell/package/font_record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumox::package {

// Texts read into a fixed field keep at most field - 1 bytes.
constexpr std::size_t kPathField = 260;

struct SettingsRecord {
    std::string applicationName;
    std::string description;
    std::string companyName;
    std::string copyright;
    std::string trademarks;
    std::string comments;
    std::string version;
    std::uint32_t windowShape = 0;   // 0 rectangle, 1 transparent background, 2 mask
    std::uint32_t borderStyle = 0;   // 0x1 none, 0x10 single, 0x100 resizable, ...
    std::uint32_t borderIcons = 0;   // 0x1 maximize, 0x10 minimize, 0x100 system menu, ...
    std::uint32_t scaleMode = 0;     // 0x1 show all, 0x10 no scale, 0x2 no border, 0x100 exact fit
    std::string maskName;            // 260-byte field
    std::string caption;             // 260-byte field
    std::uint32_t windowSize = 0;    // 0 movie, 1 full screen, 2 maximized, 3 pixels, 4 percent
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t position = 0;      // 0..8 screen places, 9 pixels, 10 percent
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint32_t keepRatio = 0;
    std::uint32_t leftButton = 0;
    std::uint32_t rightButton = 0;
    std::uint32_t keyPress = 0;
    std::uint32_t exitKeys = 0;
    std::uint32_t systemLocks = 0;
    std::uint16_t hotKeyCode = 0;
    std::uint16_t hotKeyModifiers = 0;
    std::uint32_t contextMenu = 0;
    std::uint32_t behaviour = 0;
    std::uint32_t miscFlags = 0;
    std::uint32_t backgroundColour = 0;
    std::string helpFile;            // 260-byte field
    std::string linkText;
    std::string linkTarget;
    std::string mailText;
    std::string mailTarget;
    std::uint32_t linkColour = 0;
    std::uint32_t mailColour = 0;
    FontRecord linkFont;
    FontRecord mailFont;
    std::uint32_t aboutFlags = 0;    // 0x10 main movie, 0x100 pictureFile, 0x1000 transparent
    std::uint32_t reserved43 = 0;    // kept as read
    std::string pictureFile;         // 260-byte field
    std::string reserved46;          // 260-byte field, kept as read

    bool operator==(const SettingsRecord&) const = default;
};

// None when the bytes end before the last field; bytes after it are ignored.
std::optional<SettingsRecord> parseSettings(ByteSpan bytes);
Bytes serializeSettings(const SettingsRecord& settings);

} // namespace lumox::package
