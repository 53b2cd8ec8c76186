// Shell: starting programs (run, runAndWait, runConsole) and this process's environment. It has
// no instance data: every member works on the class object, new Shell() gives the class object,
// and every property name reads undefined and ignores assignments.
#pragma once

namespace lumox {

struct Engine;

void RegisterShellClass(Engine& engine);

} // namespace lumox
