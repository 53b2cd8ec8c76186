// The package half of a normal start, in order: the application identifier, the per-run
// temporary folder, the settings (saved options or the packaged ones) with the mask files, and
// the movie list. What it reads stays for the run in PlayerRun; the temporary folder goes with it.
#pragma once

#include "shell/package/application_identifier.h"
#include "shell/package/blob_reporter.h"
#include "shell/package/host_system.h"
#include "shell/package/movie_list_record.h"
#include "shell/package/profile_store.h"
#include "shell/package/resource_source.h"
#include "shell/package/settings_record.h"
#include "shell/package/temporary_folder.h"
#include "shell/package/window_mask_list.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumox::app {

struct PlayerRun {
    std::string registryKey;
    std::string profileName;
    std::optional<package::TemporaryFolder> temporaryFolder;
    package::SettingsRecord settings;
    package::MovieListRecord movieList;
    package::WindowMaskList masks;
};

enum class StartFailure {
    None,
    InvalidIdentifier,   // "ID" is missing, too short or its authentication code is wrong
    NoTemporaryFolder,   // the folder could not be created
};

struct StartResult {
    std::optional<PlayerRun> run;
    StartFailure failure = StartFailure::None;
};

// The profile of the application: HKCU\Software\<key>\<profile> in the player.
using ProfileOpener = std::function<std::unique_ptr<package::ProfileStore>(const std::string& registryKey,
                                                                           const std::string& profileName)>;

// Without a '/' in the identifier, `applicationTitle` is the profile name.
StartResult startPackage(package::ResourceSource& resources, package::HostSystem& system,
                         const ProfileOpener& openProfile, const std::string& applicationTitle,
                         const package::BlobReporter& report);

} // namespace lumox::app
