// The data of a POP3 multi-line reply (after its status line), fed in pieces of any size: the
// first '.' of every line is removed (RFC 1939) and the line "." ends the data. The data keeps
// the CR LF before the terminator. Working byte by byte, it finds a terminator or a dot line
// split anywhere between pieces, and one right after the status line (an empty message).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumox::mail {

class Pop3Body {
public:
    // Appends the unstuffed data of `piece` to `out`; the count of bytes of `piece` used (fewer
    // than given once the terminator is reached).
    std::size_t feed(std::string_view piece, std::string& out);
    bool done() const { return state_ == State::Done; }

private:
    enum class State { LineStart, Dot, DotCr, InLine, Cr, Done };
    State state_ = State::LineStart;
};

// Whether a POP3 reply is positive ("+OK").
bool IsPositive(std::string_view reply);

} // namespace lumox::mail
