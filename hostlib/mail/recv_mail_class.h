// The script class RecvMail: a POP3 client whose retr gives Mail objects (win32).
#pragma once

namespace lumox {

struct Engine;

void RegisterRecvMailClass(Engine& engine);

} // namespace lumox
