/*
 * Builds a PlayerRun from a package's resources in steps that feed each other. The identifier
 * yields the registry key and profile name that open the profile, the settings load through that
 * profile, and the masks are written into the new temporary folder. Only a bad identifier or a
 * folder that can't be created ends the start; a movie list that can't be read leaves an empty
 * record.
 */
#include "shell/app/package_start.h"

#include "hostlib/crypto/builtin_keys.h"
#include "shell/package/blob_resource.h"
#include "shell/package/mask_files.h"
#include "shell/package/settings_loader.h"

namespace lumox::app {

StartResult startPackage(package::ResourceSource& resources, package::HostSystem& system,
                         const ProfileOpener& openProfile, const std::string& applicationTitle,
                         const package::BlobReporter& report) {
    StartResult result;
    const std::optional<package::Bytes> id = resources.find("KAVREL", "ID");
    const std::optional<package::ApplicationIdentifier> identifier =
        id ? package::readIdentifier(*id, crypto::builtinDataKey()) : std::nullopt;
    if (!identifier) {
        result.failure = StartFailure::InvalidIdentifier;
        return result;
    }
    PlayerRun run;
    run.registryKey = identifier->registryKey;
    run.profileName = identifier->profileName.value_or(applicationTitle);

    std::optional<package::TemporaryFolder> folder = package::TemporaryFolder::create(system);
    if (!folder) {
        result.failure = StartFailure::NoTemporaryFolder;
        return result;
    }
    // The run owns the folder from here, so the path for the masks is taken from the run, not from
    // the moved-from local.
    run.temporaryFolder.emplace(std::move(*folder));
    const std::unique_ptr<package::ProfileStore> profile = openProfile(run.registryKey, run.profileName);
    run.settings = package::loadSettings(resources, *profile, report);
    run.masks = package::writeMaskFiles(resources, run.temporaryFolder->path(), report);

    if (const std::optional<package::Bytes> list = package::loadBlobResource(resources, "KAVREL", "ML", report)) {
        run.movieList = package::parseMovieList(*list, crypto::builtinListKey()).value_or(package::MovieListRecord{});
    }
    result.run.emplace(std::move(run));
    return result;
}

} // namespace lumox::app
