/*
 * Decodes a block of action bytes into a list of Action values in file order. ReadActions cuts out
 * one record at a time, a code byte and, from 0x80 up, a 16-bit length and payload, and moves past
 * it before looking at its meaning. So a record it cannot interpret becomes a Skipped entry with a
 * note, and the next one still starts at the right byte. ReadPush decodes the one payload that
 * holds a list of typed values.
 */
#include "standin/core/action_reader.h"

#include <cstdio>

namespace lumox::standin {

namespace {

enum : std::uint8_t {
    kEnd = 0x00, kPlay = 0x06, kStop = 0x07, kSetVariable = 0x1D,
    kGotoFrame = 0x81, kGetUrl = 0x83, kPush = 0x96,
};

std::string HexCode(std::uint8_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// A NUL-terminated string at data[at]; false when the terminator is missing.
bool ReadString(std::span<const std::uint8_t> data, std::size_t& at, std::string& out) {
    // at moves past the terminator only on success; on failure both at and out stay as they were.
    for (std::size_t i = at; i < data.size(); ++i) {
        if (data[i] == 0) {
            out.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(i));
            at = i + 1;
            return true;
        }
    }
    return false;
}

// Reads typed values until the payload is used up. The kind becomes Push only at the very end, so
// a failure leaves it Skipped, perhaps with the values read before it; an empty payload is a Push
// of nothing.
Action ReadPush(std::span<const std::uint8_t> payload) {
    Action action;
    action.code = kPush;
    std::size_t at = 0;
    while (at < payload.size()) {
        const std::uint8_t type = payload[at++];
        if (type == 0) {
            std::string text;
            if (!ReadString(payload, at, text)) {
                action.note = "Push string without its end";
                return action;
            }
            action.values.push_back(std::move(text));
        } else if (type == 7 && payload.size() - at >= 4) {
            const std::uint32_t raw = static_cast<std::uint32_t>(payload[at]) | payload[at + 1] << 8 |
                                      payload[at + 2] << 16 | static_cast<std::uint32_t>(payload[at + 3]) << 24;
            // The cast brings back the sign: F9 FF FF FF is read as 0xFFFFFFF9 and becomes "-7".
            action.values.push_back(std::to_string(static_cast<std::int32_t>(raw)));
            at += 4;
        } else {
            // The size of an unhandled type is not known here, so the rest of the payload cannot
            // be split. An integer with fewer than four bytes left lands here too.
            action.note = "Push of value type " + std::to_string(type);
            return action;
        }
    }
    action.kind = Action::Push;
    return action;
}

} // namespace

std::vector<Action> ReadActions(std::span<const std::uint8_t> data) {
    std::vector<Action> actions;
    std::size_t at = 0;
    while (at < data.size()) {
        const std::uint8_t code = data[at++];
        if (code == kEnd)
            break;
        std::span<const std::uint8_t> payload;
        if (code >= 0x80) {
            if (data.size() - at < 2)
                break;
            const std::size_t length = data[at] | data[at + 1] << 8;
            at += 2;
            if (length > data.size() - at)
                break;
            payload = data.subspan(at, length);
            at += length;
        }
        Action action;
        action.code = code;
        switch (code) {
        case kPlay: action.kind = Action::Play; break;
        case kStop: action.kind = Action::Stop; break;
        case kSetVariable: action.kind = Action::SetVariable; break;
        case kGotoFrame:
            if (payload.size() >= 2) {
                action.kind = Action::GotoFrame;
                action.frame = static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
            } else {
                action.note = "GotoFrame without its frame";
            }
            break;
        case kGetUrl: {
            std::size_t pos = 0;
            std::string url, target;
            // pos carries over from the first string to the second, so the order of the two calls
            // matters.
            if (ReadString(payload, pos, url) && ReadString(payload, pos, target)) {
                action.kind = Action::GetUrl;
                action.values = {std::move(url), std::move(target)};
            } else {
                action.note = "GetURL without its two strings";
            }
            break;
        }
        case kPush: action = ReadPush(payload); break;
        default: action.note = "action " + HexCode(code) + " is not supported"; break;
        }
        if (action.kind == Action::Skipped && action.note.empty())
            action.note = "action " + HexCode(code);
        actions.push_back(std::move(action));
    }
    return actions;
}

} // namespace lumox::standin
