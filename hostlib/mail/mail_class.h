// The script class Mail: one MIME message that scripts load, edit and save.
#pragma once

#include "engine/value/value.h"

#include <memory>

namespace lumox {

struct Engine;
namespace mail {
class MailMessage;
}

// Binds the class object to the global `Mail`.
void RegisterMailClass(Engine& engine);

// A new Mail object holding `message`; null when the global no longer holds the class.
Value NewMailValue(Engine& engine, std::unique_ptr<mail::MailMessage> message);
// The message of an open Mail object; null for any other value.
mail::MailMessage* MailOfValue(const Value& value);

} // namespace lumox
