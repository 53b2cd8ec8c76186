// The script class SendMail: sends a Mail over SMTP (win32), and offers a manual channel.
#pragma once

namespace lumox {

struct Engine;

void RegisterSendMailClass(Engine& engine);

} // namespace lumox
