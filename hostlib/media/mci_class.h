// The MCI class: a media player over the Windows Media Control Interface (win32).
#pragma once

namespace lumox {

struct Engine;

void RegisterMciClass(Engine& engine);

} // namespace lumox
