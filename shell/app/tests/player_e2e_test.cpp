// The player under Wine, with packages built by lumox-pack.exe: the hook runs, the invalid
// identifier's message box, the saved options in the registry, the additional files of a built
// executable, and the listing of what was packaged.
//
// Windows are watched from this program: every few milliseconds while the player runs, EnumWindows lists the
// visible top-level windows of its process (Wine delivers no WinEvents of other processes); the
// message box is read with GetDlgItemText and closed with its OK button. The invalid-identifier
// test shows that the watch sees a window the player shows.
#include "engine/module/code_builder.h"
#include "shell/package/file_store_reader.h"
#include "shell/package/fingerprint.h"
#include "shell/package/settings_record.h"
#include "shell/package/test_host.h"
#include "shell/package/win32_host_system.h"
#include "shell/package/win32_registry_profile.h"
#include "shell/app/tests/player_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace lumox::app {
namespace {

using package::Bytes;
using package::readWholeFile;
using package::writeWholeFile;

using test::ChildEnvironment;
using test::fromBuildTree;
using test::runTool;

const std::string kPack = fromBuildTree(LUMOX_PACK_EXE);
const std::string kPlayer = fromBuildTree(LUMOX_PLAYER_EXE);
const std::string kLumox = fromBuildTree(LUMOX_TOOL_EXE);

struct ChildRun {
    DWORD exitCode = STILL_ACTIVE;
    std::vector<std::string> shownClasses;  // classes of the visible windows seen
    std::string boxText, boxCaption;        // the message box it showed, if any
};

// The visible top-level windows of one process.
struct WindowSearch {
    DWORD process;
    std::vector<std::pair<HWND, std::string>> visible;
};

BOOL CALLBACK collectVisible(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->process && IsWindowVisible(window)) {
        char name[64] = "";
        GetClassNameA(window, name, sizeof name);
        search->visible.push_back({window, name});
    }
    return TRUE;
}

// Runs a program with its windows watched; a message box is read and closed with OK.
ChildRun runWatched(const std::string& program, const std::string& arguments) {
    ChildRun run;
    const auto watched = test::runWatched(program, arguments, [&run](DWORD process) {
        WindowSearch search{process, {}};
        EnumWindows(collectVisible, reinterpret_cast<LPARAM>(&search));
        for (const auto& [window, name] : search.visible) {
            if (std::find(run.shownClasses.begin(), run.shownClasses.end(), name) == run.shownClasses.end()) run.shownClasses.push_back(name);
            if (name != "#32770" || !run.boxText.empty()) continue;
            char text[512] = "", caption[256] = "";
            GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
            GetWindowTextA(window, caption, sizeof caption);
            run.boxText = text;
            run.boxCaption = caption;
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        }
    });
    run.exitCode = watched.exitCode;
    return run;
}

// Records the names of files and folders created anywhere under a folder while it lives.
class CreationWatch {
public:
    explicit CreationWatch(const std::string& folder)
        : folder_(CreateFileA(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr)),
          event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        EXPECT_NE(folder_, INVALID_HANDLE_VALUE);
        request();
    }
    ~CreationWatch() {
        CancelIo(folder_);
        CloseHandle(folder_);
        CloseHandle(event_);
    }

    // Everything reported so far, waiting up to `ms` for late reports.
    const std::vector<std::string>& names(DWORD ms = 500) {
        while (WaitForSingleObject(event_, ms) == WAIT_OBJECT_0) {
            DWORD got = 0;
            if (!GetOverlappedResult(folder_, &overlapped_, &got, FALSE) || got == 0) break;
            for (std::size_t at = 0;;) {
                const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + at);
                if (info->Action == FILE_ACTION_ADDED) {
                    std::wstring wide(info->FileName, info->FileNameLength / sizeof(wchar_t));
                    names_.push_back(std::string(wide.begin(), wide.end()));
                }
                if (!info->NextEntryOffset) break;
                at += info->NextEntryOffset;
            }
            request();
        }
        return names_;
    }

private:
    void request() {
        ResetEvent(event_);
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_;
        ReadDirectoryChangesW(folder_, buffer_, sizeof buffer_, TRUE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME,
                              nullptr, &overlapped_, nullptr);
    }

    HANDLE folder_;
    HANDLE event_;
    OVERLAPPED overlapped_{};
    alignas(DWORD) BYTE buffer_[16384];
    std::vector<std::string> names_;
};

bool folderIsEmpty(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    bool empty = true;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") empty = false;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return empty;
}

std::string moduleFile(std::string_view global) {
    CodeBuilder b;
    b.function(".main").sym(OP_GETGLOBAL, global).op(OP_END);
    const auto bytes = b.build();
    return std::string(bytes.begin(), bytes.end());
}

// A scratch folder with the package's sources, a registry key of its own and a fresh TMP.
class Player : public ::testing::Test {
protected:
    Player() : scratch_("player-e2e"), key_("LumoxPlayerTest-" + package::Win32HostSystem().newGuid()) {
        dir_ = scratch_.path();
        CreateDirectoryA((dir_ + "files").c_str(), nullptr);
        CreateDirectoryA((dir_ + "files\\Movies").c_str(), nullptr);
        CreateDirectoryA((dir_ + "tmp").c_str(), nullptr);
        writeWholeFile(dir_ + "files\\Movies\\Main.swf", "FWS main movie");
        writeWholeFile(dir_ + "files\\Movies\\Intro.swf", "UNIQUE-CONTENT-OF-THE-INTRO-MOVIE");
        writeWholeFile(dir_ + "files\\readme.txt", "read me");
        writeWholeFile(dir_ + "after.lxs", "trace(\"AfterInstall ran, \", 6 * 7);\n");
        writeWholeFile(dir_ + "before.lxc", moduleFile("beforeUninstRan"));
        writeWholeFile(dir_ + "round.msk", "mask bytes");
        // A start-up module that ends the run silently before the window shows, so that a normal
        // start of these packages ends by itself.
        writeWholeFile(dir_ + "init.lxs", "false;\n");
    }
    ~Player() override { SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + key_).c_str()); }

    std::string description(const std::string& caption) const {
        return R"({"identifier": ")" + key_ + R"(/Profile", "settings": {"applicationName": "E2E", "caption": ")" + caption +
               R"(", "width": 321}, "mainMovie": "Movies/Main.swf", "files": "files", "compression": 0,
               "modules": {"AfterInstall": "after.lxs", "BeforeUninst": "before.lxc", "Initialize": "init.lxs"}, "masks": {"round": "round.msk"}})";
    }

    std::string pack(const std::string& caption, const std::string& name = "app.exe") {
        writeWholeFile(dir_ + "app.json", description(caption));
        const std::string output = dir_ + name;
        EXPECT_EQ(runTool(kPack, "\"" + dir_ + "app.json\" -o \"" + output + "\" --player \"" + kPlayer + "\"", dir_ + "pack.log"), 0u)
            << readWholeFile(dir_ + "pack.log");
        return output;
    }

    ChildRun play(const std::string& exe, const std::string& arguments = "") {
        ChildEnvironment env;
        env.set("TMP", dir_ + "tmp");
        env.set("TEMP", dir_ + "tmp");
        env.set("LUMOX_TRACE", dir_ + "trace.txt");
        env.set("LUMOX_CLASSES", dir_ + "classes.json");
        return runWatched(exe, arguments);
    }

    std::optional<Bytes> saved(const char* value) { return package::Win32RegistryProfile(key_, "Profile").readBinary("Settings", value); }

    package::ScratchFolder scratch_;
    std::string key_, dir_;
};

TEST_F(Player, AHookRunRunsItsModuleShowsNoWindowAndLeavesNoTemporaryFolder) {
    const std::string exe = pack("Hooks");
    const ChildRun after = play(exe, "/afterinstall second-argument");
    EXPECT_EQ(after.exitCode, 0u);
    // Compiled from source by lumox-pack, its trace reaches LUMOX_TRACE.
    EXPECT_EQ(readWholeFile(dir_ + "trace.txt"), "AfterInstall ran, 42\r\n");
    EXPECT_TRUE(after.shownClasses.empty()) << after.shownClasses.front();
    EXPECT_TRUE(folderIsEmpty(dir_ + "tmp\\"));
    EXPECT_FALSE(saved("Options"));  // no settings either

    const ChildRun before = play(exe, "/BEFOREUNINST");
    EXPECT_EQ(readWholeFile(dir_ + "trace.txt"), "Warning: using undefined variable \"beforeUninstRan\"\r\n");
    EXPECT_TRUE(before.shownClasses.empty());
    EXPECT_TRUE(folderIsEmpty(dir_ + "tmp\\"));
}

TEST_F(Player, AWrongAuthenticationCodeShowsInvalidApplicationData) {
    const std::string exe = pack("Forged");
    std::string bytes = readWholeFile(exe);
    std::u16string wide(key_.begin(), key_.end());
    const std::string needle(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    const std::size_t at = bytes.find(needle);
    ASSERT_NE(at, std::string::npos);
    bytes[at] ^= 0x20;  // the text changes, its authentication code does not
    writeWholeFile(dir_ + "forged.exe", bytes);

    for (const std::string& program : {dir_ + "forged.exe", kPlayer}) {  // forged, and no package at all
        const ChildRun run = play(program);
        EXPECT_EQ(run.boxText, "Invalid application data") << program;
        EXPECT_FALSE(run.boxCaption.empty());
        // The watch saw the box: an empty list for the hook runs means something.
        EXPECT_FALSE(run.shownClasses.empty());
        EXPECT_NE(run.exitCode, DWORD(STILL_ACTIVE));
        EXPECT_TRUE(folderIsEmpty(dir_ + "tmp\\"));
    }
    EXPECT_FALSE(saved("Options"));
}

TEST_F(Player, ANormalStartWritesTheMaskFilesInItsTemporaryFolderAndRemovesIt) {
    const std::string exe = pack("Masks");
    CreationWatch watch(dir_ + "tmp");
    const ChildRun run = play(exe);
    EXPECT_TRUE(run.boxText.empty()) << run.boxText;
    EXPECT_TRUE(run.shownClasses.empty());  // no main window yet
    const std::vector<std::string>& created = watch.names();
    ASSERT_EQ(created.size(), 2u) << (created.empty() ? "" : created[0]);
    // "{GUID}" and "{GUID}\round.msk"
    EXPECT_EQ(created[0].size(), 38u);
    EXPECT_EQ(created[0].front(), '{');
    EXPECT_EQ(created[1], created[0] + "\\round.msk");
    EXPECT_TRUE(folderIsEmpty(dir_ + "tmp\\"));
}

// What the player's contexts offer, written for authors, is what the tool's engines offer where
// the two share a global, and holds every class of the tool.
TEST_F(Player, ItsClassInventoryAgreesWithTheToolsWhereTheyShareClasses) {
    const std::string exe = pack("Inventory");
    const ChildRun run = play(exe);
    EXPECT_TRUE(run.boxText.empty()) << run.boxText;
    ASSERT_EQ(runTool(kLumox, "classes --json", dir_ + "tool-classes.json"), 0u);
    const nlohmann::json player = nlohmann::json::parse(readWholeFile(dir_ + "classes.json"));
    const nlohmann::json tool = nlohmann::json::parse(readWholeFile(dir_ + "tool-classes.json"));
    ASSERT_TRUE(player.is_array());
    ASSERT_GT(tool.size(), 30u);
    for (const auto& entry : tool) {
        const auto same = std::find_if(player.begin(), player.end(),
                                       [&](const nlohmann::json& p) { return p["name"] == entry["name"]; });
        ASSERT_NE(same, player.end()) << entry["name"];
        EXPECT_EQ(*same, entry) << entry["name"];
    }
    const auto stringStream = std::find_if(player.begin(), player.end(),
                                           [](const nlohmann::json& p) { return p["name"] == "StringStream"; });
    ASSERT_NE(stringStream, player.end());
    EXPECT_GT((*stringStream)["members"].size(), 20u);
}

TEST_F(Player, SavedOptionsFollowThePackageFingerprint) {
    const std::string first = pack("First");
    const ChildRun run = play(first);
    EXPECT_TRUE(run.boxText.empty()) << run.boxText;
    EXPECT_TRUE(folderIsEmpty(dir_ + "tmp\\"));  // the run's temporary folder went at exit
    const std::optional<Bytes> options = saved("Options");
    ASSERT_TRUE(options);
    const auto record = package::parseSettings(*options);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->caption, "First");
    EXPECT_EQ(record->width, 321);
    const package::Fingerprint print = package::fingerprintOf(*options);
    EXPECT_EQ(saved("crc"), Bytes(print.begin(), print.end()));

    // A changed option survives the next start.
    package::SettingsRecord changed = *record;
    changed.caption = "Changed by the user";
    ASSERT_TRUE(package::Win32RegistryProfile(key_, "Profile").writeBinary("Settings", "Options", package::serializeSettings(changed)));
    play(first);
    EXPECT_EQ(package::parseSettings(*saved("Options"))->caption, "Changed by the user");

    // A package with other settings (another fingerprint) replaces them.
    const std::string second = pack("Second", "second.exe");
    play(second);
    EXPECT_EQ(package::parseSettings(*saved("Options"))->caption, "Second");
    const package::Fingerprint secondPrint = package::fingerprintOf(*saved("Options"));
    EXPECT_EQ(saved("crc"), Bytes(secondPrint.begin(), secondPrint.end()));
    EXPECT_NE(secondPrint, print);
}

TEST_F(Player, AdditionalFilesOfABuiltExecutable) {
    const std::string exe = pack("Files");
    package::Win32HostSystem host;
    const std::string temp = dir_ + "tmp\\";
    package::FileStoreReader reader(host, exe, temp);
    const std::string intro = reader.additionalFile("movies/intro.SWF");
    ASSERT_FALSE(intro.empty());
    EXPECT_EQ(readWholeFile(intro), "UNIQUE-CONTENT-OF-THE-INTRO-MOVIE");
    writeWholeFile(intro, "changed in place");
    for (const char* path : {"Movies\\Intro.swf", "MOVIES/INTRO.SWF", "\\movies\\intro.swf"}) {
        EXPECT_EQ(reader.additionalFile(path), intro) << path;
    }
    EXPECT_EQ(readWholeFile(intro), "changed in place");  // extracted once, then reused

    const std::string folder = reader.additionalFile("movies");
    EXPECT_EQ(folder, temp + "_extra\\Movies\\");
    EXPECT_EQ(readWholeFile(folder + "Main.swf"), "FWS main movie");
    EXPECT_TRUE(reader.additionalFile("..\\readme.txt").empty());
    EXPECT_TRUE(reader.additionalFile("C:\\readme.txt").empty());

    // A damaged copy: the stored bytes of one file changed.
    std::string bytes = readWholeFile(exe);
    const std::size_t at = bytes.find("UNIQUE-CONTENT");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'X';
    writeWholeFile(dir_ + "damaged.exe", bytes);
    const std::string otherTemp = dir_ + "tmp2\\";
    CreateDirectoryA(otherTemp.c_str(), nullptr);
    package::FileStoreReader damaged(host, dir_ + "damaged.exe", otherTemp);
    EXPECT_TRUE(damaged.additionalFile("movies/intro.swf").empty());
    EXPECT_FALSE(host.fileExists(otherTemp + "_extra\\Movies\\Intro.swf"));
    EXPECT_FALSE(damaged.additionalFile("readme.txt").empty());
}

TEST_F(Player, ListingTheBuiltExecutableReproducesTheDescription) {
    const std::string exe = pack("Listed");
    ASSERT_EQ(runTool(kPack, "--list \"" + exe + "\" --show-key", dir_ + "list.json"), 0u) << readWholeFile(dir_ + "list.json");
    const auto listed = nlohmann::ordered_json::parse(readWholeFile(dir_ + "list.json"));
    const auto described = nlohmann::ordered_json::parse(description("Listed"));
    EXPECT_EQ(listed["identifier"], described["identifier"]);
    EXPECT_EQ(listed["identifierAuthentic"], true);
    for (const auto& [field, value] : described["settings"].items()) EXPECT_EQ(listed["settings"][field], value) << field;
    EXPECT_EQ(listed["mainMovie"], described["mainMovie"]);
    EXPECT_TRUE(listed["modules"].contains("AFTERINSTALL"));
    EXPECT_TRUE(listed["modules"].contains("BEFOREUNINST"));
    EXPECT_EQ(listed["masks"]["round"]["size"], 10);
    // The player's own icons and version information are still there.
    int icons = 0, versions = 0;
    for (const auto& r : listed["resources"]) {
        icons += r["type"] == "#14";
        versions += r["type"] == "#16";
    }
    EXPECT_EQ(icons, 2);
    EXPECT_EQ(versions, 1);
    char version[64] = "";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, info.data()));
    char* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040904B0\\ProductName", reinterpret_cast<void**>(&value), &length));
    std::snprintf(version, sizeof version, "%s", value);
    EXPECT_STREQ(version, "Lumox player");
    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(image);
    EXPECT_TRUE(LoadImageA(image, MAKEINTRESOURCEA(128), IMAGE_ICON, 16, 16, 0));
    EXPECT_TRUE(FindResourceA(image, "id", "kavrel"));
    FreeLibrary(image);
}

} // namespace
} // namespace lumox::app
