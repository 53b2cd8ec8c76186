// DiskDevices over CreateFileA and DeviceIoControl.
#pragma once

#include "hostlib/files/disk_detection.h"

namespace lumox::files {

class Win32DiskDevices : public DiskDevices {
public:
    std::optional<std::uintptr_t> open(const std::string& path) override;
    bool control(std::uintptr_t device, std::uint32_t code, const std::vector<std::uint8_t>& input,
                 std::size_t outputSize, std::vector<std::uint8_t>& output) override;
    void close(std::uintptr_t device) override;
};

} // namespace lumox::files
