/*
 * Picks a base directory, creates a GUID-named folder inside it and ties the folder's removal to
 * the life of a move-only object.
 */
#include "shell/package/temporary_folder.h"

#include <utility>

namespace lumox::package {
namespace {

constexpr std::size_t kMaxPath = 260;

std::string withSeparator(std::string path) {
    if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += kPathSeparator;
    return path;
}

} // namespace

std::string temporaryBase(HostSystem& system) {
    for (const char* name : {"TMP", "TEMP"}) {
        const std::optional<std::string> value = system.environment(name);
        if (value && !value->empty() && value->size() < kMaxPath) return withSeparator(*value);
    }
    return withSeparator(system.windowsDirectory());
}

std::optional<TemporaryFolder> TemporaryFolder::create(HostSystem& system) {
    std::string path = temporaryBase(system) + system.newGuid() + kPathSeparator;
    // An existing folder is refused before creating, since a host's createDirectory may report
    // success for one, and the destructor would then delete content this object never made.
    if (system.directoryExists(path) || !system.createDirectory(path)) return std::nullopt;
    return TemporaryFolder(system, std::move(path));
}

// Clearing the source's system_ leaves one owner, so the moved-from object's destructor removes
// nothing.
TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept
    : system_(std::exchange(other.system_, nullptr)), path_(std::move(other.path_)) {}

TemporaryFolder::~TemporaryFolder() {
    if (system_) system_->removeTree(path_);
}

} // namespace lumox::package
