// Where DataFile finds the package key of the running packaged application. The key is a setting
// of the package, deciphered by the player at start-up; the player installs a source once it has
// read its package. Without a source, or with an empty key, there is no key and the enciphered
// data-file members fail. The key is a secret: it is handed to the key derivation and nowhere else.
#pragma once

#include <string>

namespace lumox {

class PackageKeySource {
public:
    virtual ~PackageKeySource() = default;
    // The key as ANSI text; empty when the package has none.
    virtual std::string packageKey() const = 0;
};

// Process-wide; null removes the source. The source must outlive its installation.
void InstallPackageKeySource(const PackageKeySource* source);

// The installed source's key, or empty.
std::string CurrentPackageKey();

} // namespace lumox
