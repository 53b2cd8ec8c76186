/*
 * Splits a key path at its first backslash and looks the part before it up in a fixed table of
 * names. ParseKeyPath leaves that decision to RootNamed: a match yields the root and the remaining
 * text, no match hands back the whole path unchanged.
 */
#include "hostlib/registry/reg_key_path.h"

#include <array>
#include <utility>

namespace lumox::registry {

namespace {

constexpr std::array<std::pair<std::string_view, Root>, 7> kRoots{{
    {"HKCR", Root::ClassesRoot},
    {"HKCU", Root::CurrentUser},
    {"HKLM", Root::LocalMachine},
    {"HKU", Root::Users},
    {"HKPD", Root::PerformanceData},
    {"HKCC", Root::CurrentConfig},
    {"HKDD", Root::DynData},
}};

// Folds only a to z, whatever the locale; the root names need no more.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) return false;
    }
    return true;
}

} // namespace

std::optional<Root> RootNamed(std::string_view name) {
    for (const auto& [text, root] : kRoots) {
        if (SameIgnoringCase(name, text)) return root;
    }
    return std::nullopt;
}

KeyPath ParseKeyPath(std::string_view path) {
    const std::size_t separator = path.find('\\');
    const std::string_view first = path.substr(0, separator);
    if (const auto root = RootNamed(first)) {
        // Without a separator, npos + 1 would wrap to 0 and "HKCR" would become its own sub-key,
        // hence the empty case.
        const std::string_view rest = separator == std::string_view::npos ? std::string_view{} : path.substr(separator + 1);
        return {root, std::string(rest)};
    }
    return {std::nullopt, std::string(path)};
}

} // namespace lumox::registry
