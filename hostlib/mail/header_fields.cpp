#include "hostlib/mail/header_fields.h"

namespace lumox::mail {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The raw value after "name:" up to the line break that no space or tab continues.
std::string_view RawValue(std::string_view block, std::size_t start) {
    std::size_t end = start;
    while (true) {
        end = block.find("\r\n", end);
        if (end == std::string_view::npos) return block.substr(start);
        if (end + 2 < block.size() && (block[end + 2] == ' ' || block[end + 2] == '\t')) {
            end += 2;
            continue;
        }
        return block.substr(start, end - start);
    }
}

std::string Unfold(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r' && i + 2 < raw.size() && raw[i + 1] == '\n' && (raw[i + 2] == ' ' || raw[i + 2] == '\t')) {
            ++i;  // a continuation: the break goes, its white space stays
            continue;
        }
        out += (c == '\r' || c == '\n' || c == '\t' || c == '\0') ? ' ' : c;
    }
    return std::string(Trim(out));
}

} // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Lower(c);
    return out;
}

std::optional<std::string> FindHeader(std::string_view block, std::string_view name) {
    std::size_t line = 0;
    while (line < block.size()) {
        if (StartsWithIgnoringCase(block.substr(line), name) && line + name.size() < block.size() &&
            block[line + name.size()] == ':') {
            return Unfold(RawValue(block, line + name.size() + 1));
        }
        const std::size_t next = block.find("\r\n", line);
        if (next == std::string_view::npos) break;
        line = next + 2;
    }
    return std::nullopt;
}

std::string MainValue(std::string_view value) { return std::string(Trim(value.substr(0, value.find(';')))); }

std::optional<std::string> HeaderParameter(std::string_view value, std::string_view name) {
    std::size_t i = value.find(';');
    while (i != std::string_view::npos && i < value.size()) {
        ++i;  // past ';'
        const std::size_t equals = value.find_first_of("=;", i);
        if (equals == std::string_view::npos) return std::nullopt;
        if (value[equals] == ';') {
            i = equals;
            continue;
        }
        const std::string_view attribute = Trim(value.substr(i, equals - i));
        std::size_t j = equals + 1;
        while (j < value.size() && (value[j] == ' ' || value[j] == '\t')) ++j;
        std::string text;
        if (j < value.size() && value[j] == '"') {
            for (++j; j < value.size() && value[j] != '"'; ++j) {
                if (value[j] == '\\' && j + 1 < value.size()) ++j;
                text += value[j];
            }
            i = value.find(';', j);
        } else {
            const std::size_t end = value.find(';', j);
            text = std::string(Trim(value.substr(j, end == std::string_view::npos ? std::string_view::npos : end - j)));
            i = end;
        }
        if (EqualsIgnoringCase(attribute, name)) return text;
    }
    return std::nullopt;
}

std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    }
    return out;
}

} // namespace lumox::mail
