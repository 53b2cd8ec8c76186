/*
 * Decides which names may be created on disk. splitRelativePath cuts a path at its separators and
 * puts each non-empty part through isSafeEntryName, which accepts a name only when
 * unsafeEntryNameReason finds no objection. That function holds the rules and returns the first
 * reason that applies, as a string literal nobody has to free.
 */
#include "shell/package/relative_path.h"

#include "shell/package/letter_case.h"

namespace lumox::package {
namespace {

bool isDeviceName(std::string_view name) {
    // The stem ends at the first dot, so "nul.tar.gz" is tested as "nul".
    const std::string_view stem = name.substr(0, name.find('.'));
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (equalsIgnoringCase(stem, device)) return true;
    }
    if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9') {
        const std::string_view prefix = stem.substr(0, 3);
        if (equalsIgnoringCase(prefix, "COM") || equalsIgnoringCase(prefix, "LPT")) return true;
    }
    return false;
}

} // namespace

const char* unsafeEntryNameReason(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name == "." || name == "..") return "the name climbs out of its folder";
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without the cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32) return "the name holds a control character";
        switch (c) {
        case '/': case '\\': return "the name is a path (absolute, or leaving its folder)";
        case ':': return "the name names a drive or a stream";
        case '*': case '?': case '"': case '<': case '>': case '|':
            return "the name holds a character Windows refuses";
        default: break;
        }
    }
    if (name.back() == '.' || name.back() == ' ') return "the name ends with a dot or a space";
    return isDeviceName(name) ? "the name is a device name" : nullptr;
}

bool isSafeEntryName(std::string_view name) { return unsafeEntryNameReason(name) == nullptr; }

std::optional<std::vector<std::string>> splitRelativePath(std::string_view relativePath) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // For "a/b" the last part ends at 3, the size, so start becomes 4 and the loop stops. An empty
    // path gives an empty list, not none.
    while (start <= relativePath.size()) {
        std::size_t end = relativePath.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = relativePath.size();
        const std::string_view part = relativePath.substr(start, end - start);
        if (!part.empty()) {
            if (!isSafeEntryName(part)) return std::nullopt;
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

} // namespace lumox::package
