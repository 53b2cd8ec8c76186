/*
 * Extracts in two stages: the store reader writes into a staging folder inside the destination,
 * then mergeInto moves the result to its final place. Staging under the target keeps both on one
 * volume, so entries can be renamed rather than copied. The staging folder is removed whether or
 * not the merge worked.
 */
#include "tools/lumox-pack/package/package_extraction.h"

#include "shell/package/file_store_reader.h"
#include "tools/lumox-pack/text/utf8_text.h"

#include "tools/lumox-pack/package/tool_host.h"

#include <filesystem>
#include <system_error>

namespace lumox::pack {
namespace {

namespace fs = std::filesystem;

// Moves the content of `from` into `to`, folder by folder; false when a name is already taken.
bool mergeInto(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::directory_iterator entries(from, ec);
    if (ec) {
        error = "cannot read " + systemPath(from);
        return false;
    }
    for (const auto& entry : entries) {
        const fs::path target = to / entry.path().filename();
        // Only two folders merge. A folder meeting a file, or a file meeting anything, goes on to
        // the exists test, which stops the merge; entries moved before that stay moved.
        if (entry.is_directory() && fs::is_directory(target, ec)) {
            if (!mergeInto(entry.path(), target, error)) return false;
            continue;
        }
        if (fs::exists(target, ec)) {
            error = "already exists: " + systemPath(target);
            return false;
        }
        // A folder with no counterpart moves with its whole content in this one rename.
        fs::rename(entry.path(), target, ec);
        if (ec) {
            error = "cannot write " + systemPath(target) + ": " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace

bool extractPackage(const std::string& executable, const std::string& destination,
                    const std::string& relativePath, std::string& error) {
    package::HostSystem& host = toolHost();
    const fs::path target = fromSystemPath(destination);
    std::error_code ec;
    fs::create_directories(target, ec);
    if (!fs::is_directory(target, ec)) {
        error = "cannot create the folder " + destination;
        return false;
    }
    package::FileStoreReader probe(host, executable, "");
    // Listing first gives an executable without a store its own message, before the staging folder
    // is made.
    if (!probe.list()) {
        error = executable + " carries no additional files";
        return false;
    }
    // The reader extracts into "_extra" of a folder of its own, which then moves into place.
    const fs::path staging = target / fs::path(".lumox-extract-" + host.newGuid().substr(1, 36));
    fs::create_directory(staging, ec);
    const std::string stagingText = systemPath(staging) + package::kPathSeparator;
    const std::string found = package::FileStoreReader(host, executable, stagingText).additionalFile(relativePath);
    bool ok = false;
    if (found.empty()) {
        error = "not found, damaged or refused: " + (relativePath.empty() ? std::string("(the whole store)") : relativePath);
    } else {
        ok = mergeInto(staging / "_extra", target, error);
    }
    fs::remove_all(staging, ec);
    return ok;
}

} // namespace lumox::pack
