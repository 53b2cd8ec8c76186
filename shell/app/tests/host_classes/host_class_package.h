// Host classes in a packaged player, where the real main frame or the package's profile matters:
// a package whose movie runs the module "Main" once the frame is up, played until the script
// traces "done"; then the test closes the player. The test plays the user meanwhile.
#pragma once

#include "shell/app/tests/packaged_app.h"
#include "shell/package/test_host.h"
#include "shell/package/win32_host_system.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace lumox::app::test {

class HostClassPackage : public ::testing::Test {
protected:
    HostClassPackage()
        : scratch_("host-classes-e2e"), key_("LumoxHostClassTest-" + package::Win32HostSystem().newGuid()) {
        dir_ = scratch_.path();
        CreateDirectoryA((dir_ + "tmp").c_str(), nullptr);
    }
    ~HostClassPackage() override { SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + key_).c_str()); }

    // app.exe with `main` as its module "Main".
    std::string pack(const std::string& main) {
        return buildPackage(fromBuildTree(LUMOX_PACK_EXE), fromBuildTree(LUMOX_PLAYER_EXE), dir_ + "app\\",
                            {key_ + "/Profile", "HostClasses", fromBuildTree(LUMOX_HOST_CLASSES_MOVIE), {{"Main", main}}, ""});
    }

    // Plays the package, calling `whilePlaying` with its process every few milliseconds, and
    // closes it once the trace has "done". The traced lines before "done".
    std::vector<std::string> play(const std::string& exe, const std::function<void(DWORD process)>& whilePlaying) {
        const std::string trace = dir_ + "trace.txt";
        bool closed = false;
        const WatchedRun run = playPackage(exe, {dir_ + "tmp", trace, dir_ + "standin.log"}, [&](DWORD process) {
            if (whilePlaying) whilePlaying(process);
            if (closed || package::readWholeFile(trace).find("done") == std::string::npos) return;
            if (HWND frame = windowOf(process, "LumoxMainFrame", false)) closed = PostMessageA(frame, WM_CLOSE, 0, 0) != FALSE;
        });
        EXPECT_TRUE(closed) << "the script did not finish";
        EXPECT_EQ(run.exitCode, 0u);
        std::vector<std::string> lines = splitLines(package::readWholeFile(trace));
        lines.erase(std::find(lines.begin(), lines.end(), "done"), lines.end());
        return lines;
    }

    // A script string literal of `text`.
    static std::string quoted(const std::string& text) {
        std::string literal = "\"";
        for (char c : text) literal += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return literal + "\"";
    }

    std::string folder() const { return dir_; }
    std::string profileKey() const { return "Software\\" + key_ + "\\Profile"; }

private:
    package::ScratchFolder scratch_;
    std::string key_, dir_;
};

} // namespace lumox::app::test
