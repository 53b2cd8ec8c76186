// Envelope addresses: the recipients of an address list and the bare address of an entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumox::mail {

// The text after the entry's first '<' (or the whole entry) up to '>' or its end, with
// surrounding spaces and tabs trimmed: "Alice <alice@x.test>" gives "alice@x.test".
std::string BareAddress(std::string_view entry);

// The bare address of each entry of a list split at ',' and ';'; entries with no address left
// are skipped (an empty "RCPT TO:<>" would name no one).
std::vector<std::string> EnvelopeAddresses(std::string_view list);

// Whether an envelope address is safe to put in a command line: no control byte (CR, LF, NUL,
// any other below 32, or DEL), which would end the command early or add commands of its own.
bool IsSafeEnvelopeAddress(std::string_view address);

} // namespace lumox::mail
