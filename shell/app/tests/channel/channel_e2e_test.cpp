// PConn between running programs: packaged players listen on a channel (their trace goes to a
// file of their own), the lumox tool runs the sending scripts, and this program plays the other
// program that holds a mapping of the channel's name or sends raw WM_COPYDATA.
#include "hostlib/system/copy_data_block.h"
#include "shell/app/tests/packaged_app.h"
#include "shell/package/test_host.h"
#include "shell/package/win32_host_system.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace lumox::app {
namespace {

using package::readWholeFile;
using package::writeWholeFile;
using test::fromBuildTree;
using test::splitLines;

const std::string kPack = fromBuildTree(LUMOX_PACK_EXE);
const std::string kPlayer = fromBuildTree(LUMOX_PLAYER_EXE);
const std::string kTool = fromBuildTree(LUMOX_TOOL_EXE);
const std::string kMovie = fromBuildTree(LUMOX_CHANNEL_MOVIE);

// Script text with every CHANNEL replaced by `name`, quoted.
std::string withChannel(std::string text, const std::string& name) {
    for (std::size_t at; (at = text.find("CHANNEL")) != std::string::npos;) text.replace(at, 7, "\"" + name + "\"");
    return text;
}

// A mapping of any size under a name, held by this program, with its first `size` bytes set to 'u'.
class ForeignMapping {
public:
    ForeignMapping(const std::string& name, DWORD size) : size_(size) {
        handle_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
        view_ = handle_ ? static_cast<char*>(MapViewOfFile(handle_, FILE_MAP_ALL_ACCESS, 0, 0, size)) : nullptr;
        if (view_) std::memset(view_, 'u', size);
    }
    ~ForeignMapping() {
        if (view_) UnmapViewOfFile(view_);
        if (handle_) CloseHandle(handle_);
    }
    bool ok() const { return view_ != nullptr; }
    // Bytes 0-3 as a channel's listener.
    void setListener(HWND window) {
        const auto value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
        std::memcpy(view_, &value, sizeof value);
    }
    // Whether everything after bytes 0-3 is as it was made.
    bool untouched() const { return std::string(view_ + 4, size_ - 4) == std::string(size_ - 4, 'u'); }

private:
    DWORD size_;
    HANDLE handle_ = nullptr;
    char* view_ = nullptr;
};

// Packages in a scratch folder, each with its Initialize module; the channel's name.
class ChannelPlayers : public ::testing::Test {
protected:
    ChannelPlayers()
        : scratch_("channel-e2e"), key_("LumoxChannelTest-" + package::Win32HostSystem().newGuid()),
          channel_("LumoxChannelE2E-" + package::Win32HostSystem().newGuid()) {
        dir_ = scratch_.path();
        CreateDirectoryA((dir_ + "tmp").c_str(), nullptr);
    }
    ~ChannelPlayers() override { SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + key_).c_str()); }

    // Builds <name>\app.exe whose Initialize module is `initialize`.
    std::string pack(const std::string& name, const std::string& initialize) {
        return test::buildPackage(kPack, kPlayer, dir_ + name + "\\",
                                  {key_ + "/" + name, "Channel", kMovie, {{"Initialize", initialize}}, ""});
    }

    // Plays a package with its trace in <name>.trace; `watch` runs every few milliseconds.
    test::WatchedRun play(const std::string& name, const std::string& exe, const std::function<void(DWORD)>& watch) {
        return test::playPackage(exe, {dir_ + "tmp", dir_ + name + ".trace", dir_ + name + ".standin"}, watch, {},
                                 120000);
    }
    std::vector<std::string> traced(const std::string& name) const { return splitLines(readWholeFile(dir_ + name + ".trace")); }
    bool hasTraced(const std::string& name, const std::string& line) const {
        const auto lines = traced(name);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Runs script text with the lumox tool: its output lines.
    std::vector<std::string> runTool(const std::string& script) {
        const std::string file = dir_ + "sender.lxs", out = dir_ + "sender.out";
        writeWholeFile(file, withChannel(script, channel_));
        EXPECT_EQ(test::runTool(kTool, "run \"" + file + "\"", out), 0u) << readWholeFile(out);
        return splitLines(readWholeFile(out));
    }

    package::ScratchFolder scratch_;
    std::string key_, channel_, dir_;
};

// The listener's functions: what f was called with, answers of a given size, and one that takes
// its time.
const char kListener[] = R"(var channel = new PConn();
trace("listening " + channel.listen(CHANNEL));
function f(a, b, c, d) { trace("f called"); return NAME + " f(" + a + "," + b + "," + c + ") " + typeof d; }
function sized(n) { var s = ""; n = parseInt(n); while (s.length < n) s += "y"; return s; }
function slow() { var end = new Date().getTime() + 700; while (new Date().getTime() < end) {} trace("slow returns"); return "slow"; }
true;
)";

std::string listener(const std::string& name) {
    std::string text = kListener;
    text.replace(text.find("NAME"), 4, "\"" + name + "\"");
    return text;
}

TEST_F(ChannelPlayers, CallsReachTheListenerAndATakeOverLastsWhileTheMappingLives) {
    const std::string first = pack("first", withChannel(listener("first"), channel_));
    const std::string third = pack("third", withChannel(listener("third"), channel_));
    bool done = false;
    const test::WatchedRun run = play("first", first, [&](DWORD process) {
        HWND frame = done ? nullptr : test::windowOf(process, "LumoxMainFrame", true);
        if (!frame || !hasTraced("first", "listening true")) return;
        done = true;

        const std::vector<std::string> answers = runTool(R"(var p = new PConn();
trace(p.send(CHANNEL, "f", "a,b,,c,"));
trace(p.send(CHANNEL, "sized", "65531").length);
trace(typeof p.send(CHANNEL, "sized", "65532"));
var m = p.send(CHANNEL, "missing"); trace(typeof m + " " + m);
var start = new Date().getTime();
trace(p.send(CHANNEL, "slow") + " after " + (new Date().getTime() - start >= 700));
trace(typeof p.send(CHANNEL + "-nobody", "f"));
trace("the tool listens: " + p.listen(CHANNEL + "-tool"));
)");
        // A function the listener does not have answers as the text of undefined.
        EXPECT_EQ(answers, (std::vector<std::string>{"first f(a,b,c) undefined", "65531", "undefined", "string undefined",
                                                     "slow after true", "undefined", "the tool listens: false"}));
        EXPECT_TRUE(hasTraced("first", "slow returns"));

        // A raw call naming a mapping smaller than the channel: the answer of 5000 characters is
        // not written into it, and the player goes on answering.
        const std::string small = channel_ + "-small";
        ForeignMapping mapping(small, 4096);
        ASSERT_TRUE(mapping.ok());
        const auto block = system::buildCopyDataBlock(small, "sized", {"5000"});
        ASSERT_TRUE(block);
        COPYDATASTRUCT data{0, static_cast<DWORD>(block->size()), const_cast<char*>(block->data())};
        DWORD_PTR answer = 0;
        EXPECT_TRUE(SendMessageTimeoutA(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 20000, &answer));
        EXPECT_TRUE(mapping.untouched());
        EXPECT_EQ(runTool("trace(new PConn().send(CHANNEL, \"f\", \"1,2,3\"));"),
                  std::vector<std::string>{"first f(1,2,3) undefined"});

        // A third player takes the channel over; once it is gone, the channel names a window that
        // is no more, and the first player keeps the mapping alive.
        bool overtaken = false;
        const test::WatchedRun thirdRun = play("third", third, [&](DWORD thirdProcess) {
            HWND thirdFrame = overtaken ? nullptr : test::windowOf(thirdProcess, "LumoxMainFrame", true);
            if (!thirdFrame || !hasTraced("third", "listening true")) return;
            overtaken = true;
            EXPECT_EQ(runTool("trace(new PConn().send(CHANNEL, \"f\", \"x\"));"), std::vector<std::string>{"third f(x,undefined,undefined) undefined"});
            PostMessageA(thirdFrame, WM_CLOSE, 0, 0);
        });
        EXPECT_TRUE(overtaken) << "the third player never listened";
        EXPECT_EQ(thirdRun.exitCode, 0u);
        EXPECT_EQ(runTool("trace(typeof new PConn().send(CHANNEL, \"f\", \"x\"));"), std::vector<std::string>{"undefined"});
        PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(done) << "the first player never listened: " << readWholeFile(dir_ + "first.trace");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.sawMessageBox);
}

TEST_F(ChannelPlayers, AMappingOfAnotherProgramUnderTheNameIsLeftAlone) {
    ForeignMapping mapping(channel_, 16);
    ASSERT_TRUE(mapping.ok());
    const std::string exe = pack("refused", withChannel(listener("refused"), channel_));
    bool done = false;
    const test::WatchedRun run = play("refused", exe, [&](DWORD process) {
        HWND frame = done ? nullptr : test::windowOf(process, "LumoxMainFrame", true);
        if (!frame || !hasTraced("refused", "listening false")) return;
        done = true;
        // Even with the player's own frame in it, the small mapping is not the channel.
        mapping.setListener(frame);
        EXPECT_EQ(runTool("trace(typeof new PConn().send(CHANNEL, \"f\", \"x\"));"), std::vector<std::string>{"undefined"});
        EXPECT_TRUE(mapping.untouched());
        EXPECT_FALSE(hasTraced("refused", "f called"));
        PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(done) << readWholeFile(dir_ + "refused.trace");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.sawMessageBox);
}

} // namespace
} // namespace lumox::app
