#include "hostlib/files/disk_detection.h"

#include <cstring>

namespace lumox::files {
namespace {

// Layouts of the controls' blocks (byte-packed, little-endian).
constexpr std::size_t kVersionAnswerSize = 24;      // version, revision, reserved, IDE device map, ...
constexpr std::size_t kDeviceMapOffset = 3;
constexpr std::size_t kCommandInputSize = 32;       // buffer size, 8 registers, drive number, reserved
constexpr std::size_t kCommandOutputHeader = 16;    // buffer size, driver status
constexpr std::size_t kCommandOutputSize = kCommandOutputHeader + kIdentifyBlockSize;
constexpr std::size_t kMiniportHeaderSize = 0x1C;
constexpr std::size_t kMiniportLength = 0x211;      // the command output with its one-byte buffer, plus a block
constexpr std::size_t kMiniportBufferSize = kMiniportHeaderSize + kMiniportLength;
constexpr std::size_t kModelOffset = 2 * 27;

constexpr std::uint8_t kIdentify = 0xEC;
constexpr std::uint8_t kPacketIdentify = 0xA1;

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The register block of an identify command, at `at` (the command input's registers).
void PutIdentifyRegisters(std::vector<std::uint8_t>& bytes, std::size_t at, int drive, std::uint8_t command) {
    const std::uint8_t registers[8] = {0, 1, 1, 0, 0, static_cast<std::uint8_t>(0xA0 | ((drive & 1) << 4)), command, 0};
    std::memcpy(&bytes[at], registers, sizeof registers);
}

// The identity in a command output that starts at `header`; none when the answer is shorter
// than the block.
std::optional<DiskIdentity> IdentityIn(const std::vector<std::uint8_t>& output, std::size_t header) {
    if (output.size() < header + kCommandOutputHeader + kIdentifyBlockSize) return std::nullopt;
    return ParseIdentifyBlock(std::span(output).subspan(header + kCommandOutputHeader, kIdentifyBlockSize));
}

std::optional<DiskIdentity> SmartIdentity(DiskDevices& devices, std::uintptr_t device, int drive) {
    std::vector<std::uint8_t> version;
    if (!devices.control(device, kSmartGetVersion, {}, kVersionAnswerSize, version)) return std::nullopt;
    if (version.size() <= kDeviceMapOffset || version[kDeviceMapOffset] == 0) return std::nullopt;
    const std::uint8_t deviceMap = version[kDeviceMapOffset];
    std::vector<std::uint8_t> input(kCommandInputSize, 0);
    PutU32(input, 0, kIdentifyBlockSize);
    PutIdentifyRegisters(input, 4, drive, (deviceMap >> (4 + drive)) & 1 ? kPacketIdentify : kIdentify);
    input[12] = static_cast<std::uint8_t>(drive);
    std::vector<std::uint8_t> output;
    if (!devices.control(device, kSmartReceiveDriveData, input, kCommandOutputSize, output)) return std::nullopt;
    return IdentityIn(output, 0);
}

DiskSlots DetectBySmart(DiskDevices& devices) {
    DiskSlots slots;
    for (int drive = 0; drive < 4; ++drive) {
        const std::optional<std::uintptr_t> device = devices.open("\\\\.\\PhysicalDrive" + std::to_string(drive));
        if (!device) continue;
        slots[drive] = SmartIdentity(devices, *device, drive);
        devices.close(*device);
    }
    return slots;
}

std::optional<DiskIdentity> MiniportIdentity(DiskDevices& devices, std::uintptr_t device, int drive) {
    std::vector<std::uint8_t> buffer(kMiniportBufferSize, 0);
    PutU32(buffer, 0, kMiniportHeaderSize);
    std::memcpy(&buffer[4], "SCSIDISK", 8);
    PutU32(buffer, 12, 10000);
    PutU32(buffer, 16, kScsiMiniportIdentify);
    PutU32(buffer, 24, kMiniportLength);
    buffer[kMiniportHeaderSize + 4 + 6] = kIdentify;                 // the command register
    buffer[kMiniportHeaderSize + 12] = static_cast<std::uint8_t>(drive);
    std::vector<std::uint8_t> output;
    if (!devices.control(device, kScsiMiniport, buffer, kMiniportBufferSize, output)) return std::nullopt;
    std::optional<DiskIdentity> identity = IdentityIn(output, kMiniportHeaderSize);
    const std::size_t model = kMiniportHeaderSize + kCommandOutputHeader + kModelOffset;
    if (!identity || output[model] == 0) return std::nullopt;
    return identity;
}

DiskSlots DetectByMiniport(DiskDevices& devices) {
    DiskSlots slots;
    for (int controller = 0; controller < 2; ++controller) {
        const std::optional<std::uintptr_t> device = devices.open("\\\\.\\Scsi" + std::to_string(controller) + ":");
        if (!device) continue;
        for (int drive = 0; drive < 2; ++drive) slots[controller * 2 + drive] = MiniportIdentity(devices, *device, drive);
        devices.close(*device);
    }
    return slots;
}

bool AnyFilled(const DiskSlots& slots) {
    for (const auto& slot : slots) {
        if (slot) return true;
    }
    return false;
}

} // namespace

DiskSlots DetectDisks(DiskDevices& devices) {
    DiskSlots slots = DetectBySmart(devices);
    if (AnyFilled(slots)) return slots;
    return DetectByMiniport(devices);
}

} // namespace lumox::files
