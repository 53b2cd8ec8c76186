#include "hostlib/files/win32_disk_devices.h"

#include <windows.h>

namespace lumox::files {

std::optional<std::uintptr_t> Win32DiskDevices::open(const std::string& path) {
    const HANDLE device = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return std::nullopt;
    return reinterpret_cast<std::uintptr_t>(device);
}

bool Win32DiskDevices::control(std::uintptr_t device, std::uint32_t code, const std::vector<std::uint8_t>& input,
                               std::size_t outputSize, std::vector<std::uint8_t>& output) {
    output.assign(outputSize, 0);
    std::vector<std::uint8_t> in = input;  // the call takes a non-const input buffer
    DWORD returned = 0;
    const BOOL done = DeviceIoControl(reinterpret_cast<HANDLE>(device), code, in.empty() ? nullptr : in.data(),
                                      DWORD(in.size()), output.data(), DWORD(output.size()), &returned, nullptr);
    output.resize(done ? std::min<std::size_t>(returned, outputSize) : 0);
    return done != 0;
}

void Win32DiskDevices::close(std::uintptr_t device) { CloseHandle(reinterpret_cast<HANDLE>(device)); }

} // namespace lumox::files
