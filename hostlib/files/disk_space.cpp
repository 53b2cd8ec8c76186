#include "hostlib/files/disk_space.h"

namespace lumox::files {
namespace {

FreeSpaceExFunction FindInKernel32() {
    const HMODULE kernel32 = GetModuleHandleA("kernel32.dll");  // always loaded: no reference to release
    if (kernel32 == nullptr) return nullptr;
    return reinterpret_cast<FreeSpaceExFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel32, "GetDiskFreeSpaceExA")));
}

FreeSpaceExLookup activeLookup = FindInKernel32;

std::uint64_t Pick(SpaceFigure figure, std::uint64_t available, std::uint64_t total, std::uint64_t free) {
    switch (figure) {
    case SpaceFigure::Used: return total >= available ? total - available : 0;
    case SpaceFigure::Available: return available;
    case SpaceFigure::Total: return total;
    case SpaceFigure::Free: return free;
    }
    return 0;
}

} // namespace

void SetFreeSpaceExLookup(FreeSpaceExLookup lookup) { activeLookup = lookup != nullptr ? lookup : FindInKernel32; }

std::optional<std::uint64_t> DiskSpace(const std::string& root, SpaceFigure figure) {
    if (const FreeSpaceExFunction freeSpaceEx = activeLookup()) {
        ULARGE_INTEGER available{}, total{}, free{};
        if (freeSpaceEx(root.c_str(), &available, &total, &free)) {
            return Pick(figure, available.QuadPart, total.QuadPart, free.QuadPart);
        }
    }
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) {
        return std::nullopt;
    }
    const std::uint64_t cluster = std::uint64_t(sectorsPerCluster) * bytesPerSector;
    // The old call knows no per-caller quota: what is free is what is available.
    return Pick(figure, cluster * freeClusters, cluster * totalClusters, cluster * freeClusters);
}

} // namespace lumox::files
