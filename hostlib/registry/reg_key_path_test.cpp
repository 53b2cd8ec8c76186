// Key path rules: which first parts name a root, and what is left as the sub-key.
#include "hostlib/registry/reg_key_path.h"

#include <gtest/gtest.h>

namespace lumox::registry {
namespace {

TEST(RegKeyPath, SplitsRootAndSubKey) {
    struct Case {
        const char* path;
        std::optional<Root> root;
        const char* subKey;
    };
    // The relative cases fix the edges of the match: "HKCUX\a" must not match on a prefix,
    // "Software\HKCU" has a root name only in second place, and "\HKCU" has an empty first part.
    // In each of them the sub-key is the whole path, backslashes included. "HKU\" and "HKCR" both
    // give an empty sub-key, with and without a separator.
    const Case cases[] = {
        {"HKCU\\Software\\Lumox", Root::CurrentUser, "Software\\Lumox"},
        {"hkcu\\Software", Root::CurrentUser, "Software"},
        {"HkLm\\A", Root::LocalMachine, "A"},
        {"HKCR", Root::ClassesRoot, ""},
        {"HKU\\", Root::Users, ""},
        {"HKPD", Root::PerformanceData, ""},
        {"hkcc\\x", Root::CurrentConfig, "x"},
        {"HKDD", Root::DynData, ""},
        {"Software", std::nullopt, "Software"},
        {"Software\\HKCU", std::nullopt, "Software\\HKCU"},
        {"HKEY_CURRENT_USER\\Software", std::nullopt, "HKEY_CURRENT_USER\\Software"},
        {"HKCUX\\a", std::nullopt, "HKCUX\\a"},
        {"\\HKCU", std::nullopt, "\\HKCU"},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const KeyPath parsed = ParseKeyPath(c.path);
        EXPECT_EQ(parsed.root, c.root) << c.path;
        EXPECT_EQ(parsed.subKey, c.subKey) << c.path;
    }
}

} // namespace
} // namespace lumox::registry
