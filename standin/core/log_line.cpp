/*
 * Builds one log line from its fields, escaping each so that a raw tab or line feed is always a
 * separator.
 */
#include "standin/core/log_line.h"

namespace lumox::standin {

std::string EscapeLogField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (char c : field) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        // Doubling the backslash keeps a written "\t" distinct from an escaped tab.
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string FormatLogLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += '\t';
        line += EscapeLogField(fields[i]);
    }
    line += '\n';
    return line;
}

} // namespace lumox::standin
