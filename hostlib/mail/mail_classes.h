// The mail family's entries of a registration list.
#pragma once

namespace lumox {

struct ClassRegistry;

// Fills the Mail entry (both trees), and SendMail and RecvMail (win32).
void RegisterMailClasses(ClassRegistry& registry);

} // namespace lumox
