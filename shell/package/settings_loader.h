// The settings of a run: the saved options when they belong to this package (the profile's
// Settings/"crc" equals the fingerprint "CS"), otherwise the packaged "ST", which then become the
// saved options.
#pragma once

#include "shell/package/blob_reporter.h"
#include "shell/package/profile_store.h"
#include "shell/package/resource_source.h"
#include "shell/package/settings_record.h"

namespace lumox::package {

// Saved options that do not parse are replaced by the packaged ones. A packaged record that
// cannot be read leaves the cleared record; blobs that fail to inflate are reported.
SettingsRecord loadSettings(ResourceSource& resources, ProfileStore& profile,
                            const BlobReporter& report);

// The options dialog's save: the record becomes the saved options.
bool saveSettings(ProfileStore& profile, const SettingsRecord& settings);

} // namespace lumox::package
