// The script class Drive: one logical drive letter, kept as its root ("C:\").
#pragma once

#include <string>

namespace lumox {

struct Engine;

void RegisterDriveClass(Engine& engine);

namespace files {
// How isReady opens a drive root: the error it met, 0 when the root opened. The real one calls
// CreateFileA; tests put in one that answers what the machine cannot produce. Null restores it.
using DriveRootOpener = unsigned long (*)(const std::string& root);
void SetDriveRootOpener(DriveRootOpener opener);
} // namespace files

} // namespace lumox
