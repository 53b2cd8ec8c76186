// The Win32 side of packaged data, against Wine's real registry, resources and file system.
#include "shell/package/file_store_reader.h"
#include "shell/package/file_store_writer.h"
#include "shell/package/memory_resources.h"
#include "shell/package/settings_loader.h"
#include "shell/package/fingerprint.h"
#include "shell/package/sm_blob.h"
#include "shell/package/temporary_folder.h"
#include "shell/package/win32_host_system.h"
#include "shell/package/win32_registry_profile.h"
#include "shell/package/win32_resources.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <cstdlib>
#include <fstream>

namespace lumox::package {
namespace {

// The lookups mix upper and lower case on purpose. The last one asks for a missing name under a
// type that exists, so the expected code is the one for a name, not for a type.
TEST(Win32Resources, FindsTheExecutablesOwnResourcesWithoutRegardToCase) {
    Win32Resources resources;
    const auto sample = resources.find("kavrel", "SAMPLE");
    ASSERT_TRUE(sample);
    EXPECT_EQ(std::string(sample->begin(), sample->end()), "hello");
    const auto module = resources.find("LUMOX", "initialize");
    ASSERT_TRUE(module);
    EXPECT_EQ(std::string(module->begin(), module->end()), "module bytes");

    EXPECT_FALSE(resources.find("KAVREL", "ST"));
    EXPECT_FALSE(resources.lastError().empty());
    EXPECT_EQ(resources.lastError(), systemMessage(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// A registry key of this test's own under HKCU\Software, removed afterwards.
class RegistryProfile : public ::testing::Test {
protected:
    // The GUID keeps runs apart, even when an earlier one was cut short and left its key behind.
    RegistryProfile() : key_("LumoxPackageTest-" + Win32HostSystem().newGuid()) {}
    // SHDeleteKeyA also deletes the subkeys for profile and section. The destructor runs after a
    // failed ASSERT too, since that only leaves the test body.
    ~RegistryProfile() override { SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + key_).c_str()); }

    std::string key_;
};

TEST_F(RegistryProfile, StoresBinaryValuesUnderSoftwareKeyProfileSection) {
    Win32RegistryProfile profile(key_, "Demo");
    // The key does not exist yet, and that must read as no value rather than as an empty block.
    EXPECT_FALSE(profile.readBinary("Settings", "Options"));
    // Zeros at the start and the end show that the stored size, not a terminator, sets the length.
    const Bytes data = {0, 1, 2, 250, 0};
    ASSERT_TRUE(profile.writeBinary("Settings", "Options", data));
    EXPECT_EQ(profile.readBinary("Settings", "Options"), data);

    // Read back with the registry's own calls: the value is REG_BINARY where the profile says.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\" + key_ + "\\Demo\\Settings").c_str(), 0,
                            KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    // Goes in as the buffer's capacity, 16, and comes back as the stored length, 5, so the
    // comparison below checks the length too.
    DWORD type = 0, size = 16;
    BYTE buffer[16];
    EXPECT_EQ(RegQueryValueExA(key, "Options", nullptr, &type, buffer, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    EXPECT_EQ(Bytes(buffer, buffer + size), data);
}

// Walks through three loads: the first takes the packaged settings and records their fingerprint,
// the second prefers the saved ones while the fingerprint matches, and the third returns to the
// packaged ones once it differs.
TEST_F(RegistryProfile, SavedOptionsFollowTheFingerprint) {
    Win32RegistryProfile profile(key_, "Demo");
    MemoryResources resources;
    SettingsRecord packaged;
    packaged.caption = "Packaged";
    const Bytes serialized = serializeSettings(packaged);
    const Fingerprint print = fingerprintOf(serialized);
    resources.add("KAVREL", "CS", Bytes(print.begin(), print.end()));
    resources.add("KAVREL", "ST", makeBlob(serialized));
    const BlobReporter ignore = [](const std::string&) {};

    EXPECT_EQ(loadSettings(resources, profile, ignore).caption, "Packaged");
    // Loading also writes: the packaged fingerprint is now in the profile under "crc".
    EXPECT_EQ(profile.readBinary("Settings", "crc"), Bytes(print.begin(), print.end()));
    SettingsRecord changed = packaged;
    changed.caption = "Changed";
    ASSERT_TRUE(saveSettings(profile, changed));
    EXPECT_EQ(loadSettings(resources, profile, ignore).caption, "Changed");

    // Only the packaged fingerprint changes here, not the settings blob, so the fingerprint alone
    // makes the loader drop the saved caption.
    resources.add("KAVREL", "CS", Bytes(16, 0xAB));
    EXPECT_EQ(loadSettings(resources, profile, ignore).caption, "Packaged");
}

TEST(Win32HostSystem, GuidsAreFreshAndInRegistryForm) {
    Win32HostSystem host;
    const std::string a = host.newGuid(), b = host.newGuid();
    // 32 hex digits, 4 hyphens and 2 braces make 38. Index 9 is the first hyphen, after the brace
    // and eight digits.
    EXPECT_EQ(a.size(), 38u);
    EXPECT_EQ(a.front(), '{');
    EXPECT_EQ(a.back(), '}');
    EXPECT_EQ(a[9], '-');
    EXPECT_NE(a, b);
}

TEST(Win32HostSystem, TemporaryFolderIsCreatedAndRemovedWithReadOnlyContent) {
    Win32HostSystem host;
    std::string path;
    {
        // Lives in an inner block so that its destructor has run before the last check.
        auto folder = TemporaryFolder::create(host);
        ASSERT_TRUE(folder);
        path = folder->path();
        EXPECT_EQ(path.back(), '\\');
        EXPECT_TRUE(host.directoryExists(path));
        ASSERT_TRUE(host.createDirectory(path + "sub\\"));
        const std::string file = path + "sub\\locked.txt";
        // The read-only attribute does not hinder this creating handle, but it would make a plain
        // DeleteFileA fail during removal.
        HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_READONLY, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        // Opened without sharing, the file could not be deleted while this handle exists, so it
        // must close before the block ends.
        CloseHandle(handle);
        EXPECT_TRUE(host.fileExists(file));
        EXPECT_FALSE(host.directoryExists(file));
    }
    EXPECT_FALSE(host.directoryExists(path));
}

TEST(Win32HostSystem, EnvironmentAndWindowsDirectory) {
    Win32HostSystem host;
    SetEnvironmentVariableA("LUMOX_PACKAGE_TEST", "value");
    EXPECT_EQ(host.environment("LUMOX_PACKAGE_TEST"), "value");
    // A null value deletes the variable instead of emptying it.
    SetEnvironmentVariableA("LUMOX_PACKAGE_TEST", nullptr);
    EXPECT_FALSE(host.environment("LUMOX_PACKAGE_TEST"));
    EXPECT_TRUE(host.directoryExists(host.windowsDirectory()));
}

// Run by SelfStore.ACopyWithAStoreRunsAndFindsItsFiles in a copy of this program that carries a
// store: the copy finds the file through its own path and writes what it read where it is told.
TEST(SelfStore, ReadsTheFileThisProgramCarries) {
    // The variable tells the two roles apart: it is set only for the copy, so an ordinary run
    // skips here.
    const char* result = std::getenv("LUMOX_SELF_STORE_RESULT");
    if (!result) GTEST_SKIP() << "run only inside a copy that carries a store";
    Win32HostSystem host;
    auto temp = TemporaryFolder::create(host);
    ASSERT_TRUE(temp);
    // The store holds "data/probe.txt"; the different case here checks that lookup ignores case.
    const std::string path = FileStoreReader(host, host.executablePath(), temp->path()).additionalFile("Data/Probe.TXT");
    ASSERT_FALSE(path.empty());
    std::ifstream in(path, std::ios::binary);
    // The temporary stream closes at the end of the statement, so the result is on disk before the
    // process exits.
    std::ofstream(result, std::ios::binary) << std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SelfStore, ACopyWithAStoreRunsAndFindsItsFiles) {
    Win32HostSystem host;
    auto scratch = TemporaryFolder::create(host);
    ASSERT_TRUE(scratch);
    const std::string copy = scratch->path() + "carrier.exe";
    // Windows does not let a running executable be written to, so the store is appended to a copy.
    ASSERT_TRUE(CopyFileA(host.executablePath().c_str(), copy.c_str(), FALSE));
    FileStoreWriter writer;
    const std::string content = "carried by the executable";
    ASSERT_TRUE(writer.addFileBytes("data/probe.txt", Bytes(content.begin(), content.end())));
    ASSERT_TRUE(writer.appendTo(copy)) << writer.error();

    const std::string result = scratch->path() + "result.txt";
    // The child inherits this process's environment, so the variable must be set before
    // CreateProcessA.
    SetEnvironmentVariableA("LUMOX_SELF_STORE_RESULT", result.c_str());
    // The quotes keep a path with spaces as one argument. The filter limits the copy to the
    // reading test; without it the copy would run this test as well and start further copies.
    std::string commandLine = "\"" + copy + "\" --gtest_filter=SelfStore.ReadsTheFileThisProgramCarries";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &process);
    // Cleared before the assertion, so that a failed start does not leave it set for later tests.
    SetEnvironmentVariableA("LUMOX_SELF_STORE_RESULT", nullptr);
    ASSERT_TRUE(started);
    // Waits at most 60 seconds. If the copy is still running then, the exit code reads
    // STILL_ACTIVE, and the check for 0 fails.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(exitCode, 0u);
    std::ifstream in(result, std::ios::binary);
    // A skipped test also exits with 0, so only the content proves that the copy read its store.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
}

} // namespace
} // namespace lumox::package
