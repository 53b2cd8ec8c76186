/*
 * Tests the steps that prepare a run of a package: choosing settings, caching modules, making the
 * temporary folder and writing the files that go into it. Most tests put blobs from makeBlob or
 * corruptBlob into an in-memory resource table, call the code under test, then check its result
 * together with the saved profile, the files on disk or the messages gathered by Reports.
 * Resources and profile live through a whole test, so repeated loadSettings calls stand for
 * successive runs and their order matters. The file tests work in scratch folders on the real file
 * system, reached through testHost().
 */
#include "shell/package/about_bitmap.h"
#include "shell/package/flash_player_record.h"
#include "shell/package/fingerprint.h"
#include "shell/package/mask_files.h"
#include "shell/package/memory_profile.h"
#include "shell/package/memory_resources.h"
#include "shell/package/module_cache.h"
#include "shell/package/settings_loader.h"
#include "shell/package/sm_blob.h"
#include "shell/package/temporary_folder.h"
#include "shell/package/test_host.h"

#include "engine/name_hash.h"

#include <gtest/gtest.h>

#include <map>

namespace lumox::package {
namespace {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with capital hexadecimal digits.
bool isRegistryGuid(const std::string& text) {
    // The length check comes first because front(), back() and the index reads below need a text
    // of known size: 32 digits, 4 dashes and 2 braces make 38.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    for (std::size_t i = 1; i < 37; ++i) {
        // The opening brace is index 0, so the first eight digits fill 1 to 8 and the first dash
        // is at 9. Each group of four digits then puts the next dash five places on, at 14, 19 and
        // 24, leaving 25 to 36 for the last twelve digits.
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        const char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// Gathers reported messages in order, so a test can check both their text and how many there were.
// The reporter captures this object's address, so a Reports must stay in place for as long as
// anything holds its reporter; the tests declare it before the ModuleCache that receives one.
struct Reports {
    std::vector<std::string> messages;
    BlobReporter reporter() {
        return [this](const std::string& message) { messages.push_back(message); };
    }
};

// Changing the second magic byte makes inflateBlob stop at its header check, so the expected
// message is "Bad compressed data header" and the stream is not inflated.
Bytes corruptBlob() {
    Bytes blob = makeBlob(Bytes(100, 7));
    blob[1] = 'X';
    return blob;
}

// Sets a number as well as the caption, so comparisons with the cleared record or with saved bytes
// cover more than one kind of field.
SettingsRecord packagedSettings(const std::string& caption) {
    SettingsRecord settings;
    settings.caption = caption;
    settings.windowSize = 3;
    return settings;
}

// The fingerprint is taken from the serialized record, not from the compressed blob, so it changes
// with the settings. A second call with other settings plays the part of a new package, its two
// resources taking the place of the earlier ones.
void package(MemoryResources& resources, const SettingsRecord& settings) {
    const Bytes serialized = serializeSettings(settings);
    const Fingerprint print = fingerprintOf(serialized);
    resources.add("KAVREL", "CS", Bytes(print.begin(), print.end()));
    resources.add("KAVREL", "ST", makeBlob(serialized));
}

TEST(SettingsLoader, FirstRunSavesThePackagedSettingsAndTheFingerprint) {
    MemoryResources resources;
    MemoryProfile profile;
    Reports reports;
    package(resources, packagedSettings("Packaged"));
    EXPECT_EQ(loadSettings(resources, profile, reports.reporter()).caption, "Packaged");
    // The lower-case names reach the entry added as "KAVREL"/"CS", because resource lookup ignores
    // case.
    EXPECT_EQ(profile.readBinary("Settings", "crc"), resources.find("kavrel", "cs"));
    // The profile holds the plain serialization, not the SM blob, so parseSettings can read it
    // back without inflating.
    EXPECT_EQ(profile.readBinary("Settings", "Options"), serializeSettings(packagedSettings("Packaged")));
    EXPECT_TRUE(reports.messages.empty());
}

TEST(SettingsLoader, ChangedOptionsSurviveUntilTheFingerprintChanges) {
    MemoryResources resources;
    MemoryProfile profile;
    Reports reports;
    package(resources, packagedSettings("Packaged"));
    // This first load stores the package's fingerprint. Without it the next load would find no
    // matching "crc" and would overwrite the user's options with the packaged ones.
    loadSettings(resources, profile, reports.reporter());

    ASSERT_TRUE(saveSettings(profile, packagedSettings("Changed by the user")));
    // Loading twice shows that a load with a matching fingerprint leaves the saved options as they
    // were.
    EXPECT_EQ(loadSettings(resources, profile, reports.reporter()).caption, "Changed by the user");
    EXPECT_EQ(loadSettings(resources, profile, reports.reporter()).caption, "Changed by the user");

    // A new package: its settings win once and become the saved options.
    package(resources, packagedSettings("New package"));
    // The stored "crc" still belongs to the first package, so the user's options are passed over
    // although they parse, and the new package's settings are saved in their place.
    EXPECT_EQ(loadSettings(resources, profile, reports.reporter()).caption, "New package");
    EXPECT_EQ(profile.readBinary("Settings", "crc"), resources.find("KAVREL", "CS"));
    // The fingerprint matches from here on, so this result comes from the options that the
    // previous load saved.
    EXPECT_EQ(loadSettings(resources, profile, reports.reporter()).caption, "New package");
}

TEST(SettingsLoader, CurrentFingerprintWithoutOptionsFallsBackToThePackage) {
    MemoryResources resources;
    MemoryProfile profile;
    Reports reports;
    package(resources, packagedSettings("Packaged"));
    // With the fingerprint alone in the profile, loadSettings takes its current branch, finds no
    // options and has to fall through to the package.
    profile.writeBinary("Settings", "crc", *resources.find("KAVREL", "CS"));
    EXPECT_EQ(loadSettings(resources, profile, reports.reporter()).caption, "Packaged");
    EXPECT_TRUE(profile.readBinary("Settings", "Options"));
}

TEST(SettingsLoader, DamagedSavedOptionsAreReplacedByThePackagedOnes) {
    MemoryResources resources;
    MemoryProfile profile;
    Reports reports;
    package(resources, packagedSettings("Packaged"));
    loadSettings(resources, profile, reports.reporter());
    // Three bytes end long before the 46 fields do, so parseSettings gives none although the
    // fingerprint still matches.
    profile.writeBinary("Settings", "Options", Bytes{1, 2, 3});
    EXPECT_EQ(loadSettings(resources, profile, reports.reporter()).caption, "Packaged");
    EXPECT_EQ(profile.readBinary("Settings", "Options"), serializeSettings(packagedSettings("Packaged")));
}

TEST(SettingsLoader, ABadPackagedBlobIsReportedAndGivesClearedSettings) {
    MemoryResources resources;
    MemoryProfile profile;
    Reports reports;
    resources.add("KAVREL", "CS", Bytes(16, 1));
    resources.add("KAVREL", "ST", corruptBlob());
    EXPECT_EQ(loadSettings(resources, profile, reports.reporter()), SettingsRecord{});
    EXPECT_EQ(reports.messages, std::vector<std::string>{"Bad compressed data header"});
    // The cleared record is handed back for this run but must not be stored as the user's options.
    EXPECT_FALSE(profile.readBinary("Settings", "Options"));
}

// Counts how often each resource is looked up.
class CountingResources : public MemoryResources {
public:
    // Counts by the exact spelling asked for and before the lookup, so misses count too and
    // "Later" and "later" get separate entries. The type is not part of the key.
    std::optional<Bytes> find(std::string_view type, std::string_view name) override {
        ++lookups[std::string(name)];
        return MemoryResources::find(type, name);
    }
    std::map<std::string, int> lookups;
};

TEST(ModuleCache, InflatesEachModuleOnceWhateverTheCase) {
    CountingResources resources;
    resources.add("LUMOX", "Initialize", makeBlob(crypto::asBytes("LX1b module")));
    Reports reports;
    ModuleCache cache(resources, reports.reporter());
    const Bytes* first = cache.moduleResource("Initialize");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->begin(), first->end()), "LX1b module");
    // Comparing pointers rather than bytes shows that the cached copy itself is returned, at an
    // address that stays the same between calls.
    EXPECT_EQ(cache.moduleResource("INITIALIZE"), first);
    EXPECT_EQ(cache.moduleResource("initialize"), first);
    EXPECT_EQ(resources.lookups["Initialize"], 1);
    // One key in the map means that the other two spellings were answered from the cache and did
    // not reach the resources.
    EXPECT_EQ(resources.lookups.size(), 1u);
}

TEST(ModuleCache, MissingAndFailingModulesAreNotCached) {
    CountingResources resources;
    resources.add("LUMOX", "Broken", corruptBlob());
    Reports reports;
    ModuleCache cache(resources, reports.reporter());
    EXPECT_EQ(cache.moduleResource("Later"), nullptr);
    EXPECT_EQ(cache.moduleResource("Broken"), nullptr);
    // Only the blob that fails to inflate is reported; the module that is simply missing gives
    // null without a message.
    EXPECT_EQ(reports.messages, std::vector<std::string>{"Bad compressed data header"});

    // Added after a lookup of this module has already failed. It can be found now only if that
    // miss was not remembered.
    resources.add("LUMOX", "Later", makeBlob(crypto::asBytes("now here")));
    ASSERT_NE(cache.moduleResource("later"), nullptr);
    // The count under "Later" is the early miss and the one under "later" is the retry, which also
    // shows that the caller's spelling is passed on unchanged to find.
    EXPECT_EQ(resources.lookups["Later"], 1);
    EXPECT_EQ(resources.lookups["later"], 1);
}

TEST(ModuleCache, BucketsAreTheNameHashOfTheCapitalsModulo17) {
    for (const char* name : {"Initialize", "AfterInstall", "BeforeUninst", "_GetFlashPlayer", ""}) {
        std::string upper(name);
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which a signed char could produce.
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(ModuleCache::bucketOf(name), NameHash(upper) % 17) << name;
        EXPECT_EQ(ModuleCache::bucketOf(name), ModuleCache::bucketOf(upper)) << name;
    }
}

// The real file system with a chosen environment.
class ChosenEnvironment : public HostSystem {
public:
    std::map<std::string, std::string> variables;
    std::string windows;

    // Names are matched exactly, and an unset variable gives none rather than an empty text. The
    // key is copied into a std::string because this map cannot be searched with a string_view.
    std::optional<std::string> environment(std::string_view name) override {
        const auto it = variables.find(std::string(name));
        if (it == variables.end()) return std::nullopt;
        return it->second;
    }
    std::string windowsDirectory() override { return windows; }
    std::string newGuid() override { return testHost().newGuid(); }
    std::string executablePath() override { return testHost().executablePath(); }
    bool fileExists(const std::string& p) override { return testHost().fileExists(p); }
    bool directoryExists(const std::string& p) override { return testHost().directoryExists(p); }
    bool createDirectory(const std::string& p) override { return testHost().createDirectory(p); }
    bool removeFile(const std::string& p) override { return testHost().removeFile(p); }
    bool removeTree(const std::string& p) override { return testHost().removeTree(p); }
};

TEST(TemporaryFolder, BaseIsTmpThenTempThenTheWindowsDirectory) {
    ChosenEnvironment env;
    env.windows = "W";
    env.variables = {{"TMP", "one"}, {"TEMP", "two"}};
    // TMP wins when both are set, and the base comes back with a separator added.
    EXPECT_EQ(temporaryBase(env), std::string("one") + kPathSeparator);
    // A value of 260 characters is already too long, so TMP is passed over and TEMP is used. The
    // next case has only a TEMP that is too long, which leaves the Windows directory.
    env.variables = {{"TMP", std::string(260, 'x')}, {"TEMP", "two"}};
    EXPECT_EQ(temporaryBase(env), std::string("two") + kPathSeparator);
    env.variables = {{"TEMP", std::string(300, 'x')}};
    EXPECT_EQ(temporaryBase(env), std::string("W") + kPathSeparator);
    // A value that already ends in a separator must not get a second one.
    env.variables = {{"TMP", std::string("ends") + kPathSeparator}};
    EXPECT_EQ(temporaryBase(env), std::string("ends") + kPathSeparator);
}

TEST(TemporaryFolder, IsAFreshGuidFolderRemovedWithItsContent) {
    ScratchFolder scratch("tempfolder");
    ChosenEnvironment env;
    env.variables = {{"TMP", scratch.path()}};
    std::string path;
    {
        auto folder = TemporaryFolder::create(env);
        ASSERT_TRUE(folder);
        path = folder->path();
        // The path is the scratch folder, 38 characters of GUID and a closing separator, which
        // accounts for the 39 extra characters checked below.
        const std::string guid = path.substr(scratch.path().size(), 38);
        EXPECT_TRUE(isRegistryGuid(guid)) << guid;
        EXPECT_EQ(path.size(), scratch.path().size() + 39);
        EXPECT_TRUE(testHost().directoryExists(path));
        // A subfolder with a file in it makes the removal at the end of this scope a recursive
        // one; deleting an empty folder would not be enough.
        testHost().createDirectory(path + "sub");
        writeWholeFile(path + "sub" + kPathSeparator + "f.txt", "x");
        auto other = TemporaryFolder::create(env);
        ASSERT_TRUE(other);
        EXPECT_NE(other->path(), path);
    }
    EXPECT_FALSE(testHost().directoryExists(path));

    // Neither "missing" nor "deeper" exists, so the GUID folder has no parent and create must give
    // none instead of building the whole chain.
    env.variables = {{"TMP", scratch.path() + "missing" + kPathSeparator + "deeper"}};
    EXPECT_FALSE(TemporaryFolder::create(env));
}

TEST(MaskFiles, EntriesWithDataBecomeMskFiles) {
    ScratchFolder temp("masks");
    MemoryResources resources;
    Reports reports;
    // Only "round" should become a file: "nodata" has no bytes, "..\\escape" would leave the
    // folder and "CON" is a device name. The returned list still holds all four entries.
    const WindowMaskList masks = {{"round", {1, 2, 3}}, {"nodata", {}}, {"..\\escape", {4}}, {"CON", {5}}};
    resources.add("KAVREL", "RG", makeBlob(serializeWindowMasks(masks)));
    EXPECT_EQ(writeMaskFiles(resources, temp.path(), reports.reporter()), masks);
    EXPECT_EQ(readWholeFile(temp.path() + "round.msk"), "\x01\x02\x03");
    EXPECT_FALSE(testHost().fileExists(temp.path() + "nodata.msk"));
    EXPECT_FALSE(testHost().fileExists(temp.path() + "..\\escape.msk"));

    resources.add("KAVREL", "RG", makeBlob(serializeWindowMasks({})));
    EXPECT_TRUE(writeMaskFiles(resources, temp.path(), reports.reporter()).empty());
    resources.add("KAVREL", "RG", corruptBlob());
    EXPECT_TRUE(writeMaskFiles(resources, temp.path(), reports.reporter()).empty());
    // The count covers all three calls, so neither the skipped entries nor the empty list gave a
    // message; only the corrupt blob did.
    EXPECT_EQ(reports.messages.size(), 1u);
}

TEST(AboutBitmap, IsWrittenOnceAsKavrelBk) {
    ScratchFolder temp("about");
    CountingResources resources;
    Reports reports;
    resources.add("KAVREL", "BK", makeBlob(crypto::asBytes("BM picture")));
    AboutBitmap about(resources, testHost(), temp.path());
    const std::string path = about.path(reports.reporter());
    EXPECT_EQ(path, temp.path() + "Kavrel.BK");
    EXPECT_EQ(readWholeFile(path), "BM picture");
    // The second call must return the same path without looking up "BK" again, which the count of
    // one below confirms.
    EXPECT_EQ(about.path(reports.reporter()), path);
    EXPECT_EQ(resources.lookups["BK"], 1);
}

TEST(FlashPlayerRecord, AOneByteResourceIsNoPackageAndNoMessage) {
    MemoryResources resources;
    // The blob itself is valid and inflates to a single zero byte; it is the size of the content
    // that means there is no record.
    resources.add("KAVREL", "FP", makeBlob(Bytes{0}));
    EXPECT_FALSE(readFlashPlayerRecord(resources));
    const FlashPlayerRecord record{FlashPlayerKind::ControlFile, "flash\\Flash.ocx"};
    resources.add("KAVREL", "FP", makeBlob(*serializeFlashPlayerRecord(record)));
    EXPECT_EQ(readFlashPlayerRecord(resources), record);
}

} // namespace
} // namespace lumox::package
