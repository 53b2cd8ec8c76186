// The text a handler is shown for a command line that carries a secret: the line's first `keep`
// bytes (the command word), then "****" and the line end. The connection carries the real line;
// handlers commonly log the dialogue, and a log must not hold the password.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumox::mail {

// How much of each kind of secret-carrying line stays readable.
inline constexpr std::size_t kShowNothing = 0;           // the LOGIN password, the CRAM-MD5 response
inline constexpr std::size_t kShowAuthPlain = 11;        // "AUTH PLAIN "
inline constexpr std::size_t kShowPass = 5;              // "PASS "

std::string MaskedLine(std::string_view line, std::size_t keep);

} // namespace lumox::mail
