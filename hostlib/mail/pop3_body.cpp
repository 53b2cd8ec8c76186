/*
 * Unstuffs a POP3 reply with a state machine whose only memory between calls is `state_`. A
 * `continue` swallows a byte; a `break` lets it through to the output.
 */
#include "hostlib/mail/pop3_body.h"

namespace lumox::mail {

std::size_t Pop3Body::feed(std::string_view piece, std::string& out) {
    std::size_t i = 0;
    while (i < piece.size() && state_ != State::Done) {
        const char c = piece[i++];
        switch (state_) {
        case State::LineStart:
            if (c == '.') {
                state_ = State::Dot;  // dropped: either stuffing or the terminator
                continue;
            }
            break;
        case State::Dot:
            if (c == '\r') {
                state_ = State::DotCr;
                continue;
            }
            // The dot stays dropped and this byte is kept, so "..a" yields ".a".
            break;
        case State::DotCr:
            if (c == '\n') {
                state_ = State::Done;
                continue;
            }
            out += '\r';  // ".\r" then more: a line that was "..\r..." before unstuffing
            break;
        default:
            break;
        }
        out += c;
        // Only LF right after CR starts a line; a dot after a bare LF is ordinary data.
        state_ = c == '\r' ? State::Cr : (c == '\n' && state_ == State::Cr) ? State::LineStart : State::InLine;
    }
    // Bytes past the terminator are not counted, so the caller still has them.
    return i;
}

bool IsPositive(std::string_view reply) { return reply.substr(0, 3) == "+OK"; }

} // namespace lumox::mail
