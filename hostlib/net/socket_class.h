// The script class Socket: a non-blocking Winsock socket (framework::AsyncSocket) whose network
// events call the script's handlers, with data moving through StringStream objects.
#pragma once

namespace lumox {

struct Engine;

// Binds `Socket` and the constants $FD_READ ... $FD_CLOSE, $SOCK_STREAM and $SOCK_DGRAM.
void RegisterSocketClass(Engine& engine);

} // namespace lumox
