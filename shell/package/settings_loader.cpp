/*
 * Chooses the settings for a run by comparing the package's fingerprint with the one in the
 * profile, and saves packaged settings as the new options when they are used.
 */
#include "shell/package/settings_loader.h"

#include "shell/package/fingerprint.h"
#include "shell/package/blob_resource.h"

namespace lumox::package {
namespace {

constexpr std::string_view kSection = "Settings";
constexpr std::string_view kOptions = "Options";
constexpr std::string_view kCrc = "crc";

} // namespace

SettingsRecord loadSettings(ResourceSource& resources, ProfileStore& profile,
                            const BlobReporter& report) {
    // A package without "CS" counts as having an empty fingerprint, so the comparison and the
    // write below still have a value to work with.
    const Bytes fingerprint = resources.find("KAVREL", "CS").value_or(Bytes{});
    const bool current = savedOptionsAreCurrent(profile.readBinary(kSection, kCrc), fingerprint);
    if (!current) profile.writeBinary(kSection, kCrc, fingerprint);

    if (current) {
        // Saved bytes that do not parse are not usable: the packaged settings replace them.
        if (const std::optional<Bytes> saved = profile.readBinary(kSection, kOptions)) {
            if (std::optional<SettingsRecord> settings = parseSettings(*saved)) return *settings;
        }
    }

    const std::optional<Bytes> packaged = loadBlobResource(resources, "KAVREL", "ST", report);
    if (!packaged) return {};
    const std::optional<SettingsRecord> settings = parseSettings(*packaged);
    if (!settings) return {};
    // The result of the save is not looked at: when the profile cannot be written, this run still
    // gets the packaged settings.
    saveSettings(profile, *settings);
    return *settings;
}

bool saveSettings(ProfileStore& profile, const SettingsRecord& settings) {
    return profile.writeBinary(kSection, kOptions, serializeSettings(settings));
}

} // namespace lumox::package
