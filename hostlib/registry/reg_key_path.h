// Key paths as scripts write them: "HKCU\Software\Name" names a root and a sub-key below it;
// a path whose first part is no root name is relative to the key it is asked of.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumox::registry {

// The seven roots, by their short names.
enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users, PerformanceData, CurrentConfig, DynData };

// The root named by `name` ("HKCR", "HKCU", "HKLM", "HKU", "HKPD", "HKCC", "HKDD", in any
// letter case); none for any other text.
std::optional<Root> RootNamed(std::string_view name);

struct KeyPath {
    std::optional<Root> root;  // none: relative to the receiving key
    std::string subKey;        // possibly empty: the root (or the receiving key) itself
};

// The text before the first '\' is tried as a root name; when it is one, the rest is the
// sub-key under that root. A path without '\' is a root name alone, or else a relative path.
KeyPath ParseKeyPath(std::string_view path);

} // namespace lumox::registry
