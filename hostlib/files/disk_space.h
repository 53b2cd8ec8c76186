// The space figures of a volume, 64-bit on every path. GetDiskFreeSpaceExA is looked up in
// kernel32 by name; when it is missing or fails, GetDiskFreeSpaceA's cluster counts are
// multiplied out in 64 bits (a large disk overflows a 32-bit product).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lumox::files {

enum class SpaceFigure {
    Used,       // total less what is available to the caller
    Available,  // free for the caller
    Total,
    Free,       // free on the volume
};

// `root` names the volume ("C:\"); none when the system cannot say.
std::optional<std::uint64_t> DiskSpace(const std::string& root, SpaceFigure figure);

// Where DiskSpace finds GetDiskFreeSpaceExA. The real lookup asks kernel32; tests put in one that
// finds nothing, to take the fallback. Null restores the real one.
using FreeSpaceExFunction = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
using FreeSpaceExLookup = FreeSpaceExFunction (*)();
void SetFreeSpaceExLookup(FreeSpaceExLookup lookup);

} // namespace lumox::files
