// The control file a "_GetFlashPlayer" module names.
#include "shell/bridge/flash_player_path.h"

#include <gtest/gtest.h>

#include <set>

namespace lumox::bridge {
namespace {

TEST(FlashPlayerPath, RelativeToTheExecutableOrFullAndOnlyWhenTheFileExists) {
    const std::set<std::string> files{"C:\\app\\player.ocx", "C:\\app\\sub\\player.ocx", "D:\\controls\\player.ocx"};
    // Files are matched by their exact text, so a path joined with a doubled or missing separator
    // is reported as absent.
    const auto exists = [&](const std::string& file) { return files.count(file) > 0; };
    struct Case {
        std::string_view named, folder;
        std::optional<std::string> path;
    };
    // The first two cases differ only in the folder's trailing separator and must give the same
    // path. A path with a drive ignores the folder, yet still needs the file to exist:
    // D:\controls\missing.ocx gives nothing although its form is valid.
    const Case cases[] = {
        {"player.ocx", "C:\\app", "C:\\app\\player.ocx"},
        {"player.ocx", "C:\\app\\", "C:\\app\\player.ocx"},
        {"/sub/player.ocx", "C:\\app", "C:\\app\\sub\\player.ocx"},  // one leading separator dropped
        {"\\sub\\player.ocx", "C:\\app", "C:\\app\\sub\\player.ocx"},
        {"\\\\sub\\player.ocx", "C:\\app", std::nullopt},             // only one
        {"D:/controls/player.ocx", "C:\\app", "D:\\controls\\player.ocx"},
        {"D:\\controls\\missing.ocx", "C:\\app", std::nullopt},
        {"missing.ocx", "C:\\app", std::nullopt},
        {"player.ocx", "", std::nullopt},  // never the current folder
        {"", "C:\\app", std::nullopt},
        {"\\", "C:\\app", std::nullopt},
    };
    // The named text is printed on failure because all cases share this one line.
    for (const Case& c : cases) EXPECT_EQ(flashPlayerPath(c.named, std::string(c.folder), exists), c.path) << c.named;
}

} // namespace
} // namespace lumox::bridge
