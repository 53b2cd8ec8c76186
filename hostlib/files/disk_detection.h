// Finding the identification blocks of up to four ATA disks, through the devices' control codes:
// first the SMART receive-drive-data control on \\.\PhysicalDrive0-3, then, when that finds
// nothing, the SCSI miniport pass-through on \\.\Scsi0: and \\.\Scsi1: (two drives each). Direct
// port access is not offered: user-mode port instructions end the process on the NT family.
//
// The devices are reached through DiskDevices, so that tests can answer with recorded blocks.
#pragma once

#include "hostlib/files/identify_block.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumox::files {

class DiskDevices {
public:
    virtual ~DiskDevices() = default;
    // A device opened for reading and writing, shared both ways; none when it cannot be opened.
    virtual std::optional<std::uintptr_t> open(const std::string& path) = 0;
    // Sends a control code with its input; `output` holds the bytes the device returned (its size
    // is what the device reports, never more than `outputSize`). False when the control failed.
    virtual bool control(std::uintptr_t device, std::uint32_t code, const std::vector<std::uint8_t>& input,
                         std::size_t outputSize, std::vector<std::uint8_t>& output) = 0;
    virtual void close(std::uintptr_t device) = 0;
};

inline constexpr std::uint32_t kSmartGetVersion = 0x74080;
inline constexpr std::uint32_t kSmartReceiveDriveData = 0x7C088;
inline constexpr std::uint32_t kScsiMiniport = 0x4D008;
inline constexpr std::uint32_t kScsiMiniportIdentify = 0x1B0501;

using DiskSlots = std::array<std::optional<DiskIdentity>, 4>;

// The slots the first method that finds anything fills; all empty when none does.
DiskSlots DetectDisks(DiskDevices& devices);

} // namespace lumox::files
