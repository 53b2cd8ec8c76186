// PConn: the channel between running programs. new PConn() makes a channel object that listens
// under a name (listen) or calls a script function of the program listening under one (send);
// PConn() gives a value without instance that answers only toString.
#pragma once

namespace lumox {

struct Engine;

void RegisterPConnClass(Engine& engine);

} // namespace lumox
