/*
 * Keeps one borrowed, process-wide pointer and asks its source for the key anew on each call,
 * storing no copy.
 */
#include "hostlib/streams/package_key.h"

namespace lumox {

namespace {
const PackageKeySource* installed = nullptr;
} // namespace

void InstallPackageKeySource(const PackageKeySource* source) { installed = source; }

std::string CurrentPackageKey() { return installed != nullptr ? installed->packageKey() : std::string(); }

} // namespace lumox
