// SysInfo: facts about the machine and control over the session, all on the class object
// (new SysInfo() gives a value without an instance that answers the same members).
#pragma once

namespace lumox {

struct Engine;

void RegisterSysInfoClass(Engine& engine);

} // namespace lumox
