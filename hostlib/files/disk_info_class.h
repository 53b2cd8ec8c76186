// The script class DiskInfo: the identification of ATA disk 0-3, found once per process (and
// again whenever a construction meets a slot that is still empty).
#pragma once

namespace lumox {

struct Engine;

void RegisterDiskInfoClass(Engine& engine);

namespace files {
class DiskDevices;
// The devices detection asks (the real ones when null), and forgetting what was found: for tests.
void SetDiskDevices(DiskDevices* devices);
void ForgetDetectedDisks();
} // namespace files

} // namespace lumox
