#include "shell/mainframe/frame_bridge_host.h"

#include "engine/platform/code_page.h"
#include "shell/bridge/exec_command.h"
#include "shell/bridge/flash_player_path.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/main_frame.h"

#include <shellapi.h>

#include <cstdlib>

namespace lumox::mainframe {
namespace {

std::string moduleFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off, so it counts as a failure.
    if (length == 0 || length >= MAX_PATH) return {};
    return bridge::folderOf(path);
}

// Serves both folder queries, which share one signature. When the buffer is too small they return
// the size needed, so MAX_PATH or more means that nothing usable was written.
std::string systemFolder(UINT (WINAPI *query)(LPSTR, UINT)) {
    char path[MAX_PATH] = {};
    const UINT length = query(path, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string{} : std::string(path, length);
}

// A directory does not count, so a folder with a program's name is not taken for the program.
bool isFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

const std::vector<std::uint8_t>* FrameBridgeHost::moduleResource(std::string_view name) {
    return context_.moduleResource ? context_.moduleResource(name) : nullptr;
}

ScriptContext* FrameBridgeHost::createContext() { return context_.createContext ? context_.createContext() : nullptr; }

TraceSink* FrameBridgeHost::traceSink() { return context_.traceSink ? context_.traceSink() : nullptr; }

// Without a trace sink the warning is dropped.
void FrameBridgeHost::warn(const std::string& text) {
    if (TraceSink* sink = traceSink()) sink->write(text);
}

// Posted rather than run: the command always arrives inside a script call, and the close runs
// once that call has returned.
void FrameBridgeHost::quit() { PostMessageW(frame_.handle(), kMessageClose, 0, 0); }

void FrameBridgeHost::fullscreen(std::u16string_view argument) {
    package::SettingsRecord& s = *context_.settings;
    if (argument == u"true") {
        s.windowSize = 1;
        s.borderStyle = 0x1;
        s.windowShape = 0;
    } else if (argument == u"false") {
        s.windowSize = 0;
        s.borderStyle = 0x100;
        s.windowShape = 0;
    }
    frame_.applyStyles(s);
    frame_.applySizeAndShape(s);
}

void FrameBridgeHost::exec(std::u16string_view commandLine) {
    const bridge::ExecCommand command = bridge::splitCommandLine(WideToAnsi(commandLine));
    bridge::ExecSearch search;
    if (context_.additionalFile) {
        // An empty string from the slot means "no such file" and becomes nullopt, which is how the
        // search expects a miss.
        search.additionalFile = [this](const std::string& relative) -> std::optional<std::string> {
            std::string file = context_.additionalFile(relative);
            if (file.empty()) return std::nullopt;
            return file;
        };
    }
    search.executableFolder = moduleFolder();
    search.systemFolder = systemFolder(&GetSystemDirectoryA);
    search.windowsFolder = systemFolder(&GetWindowsDirectoryA);
    // getenv returns null when the variable is unset, and a string must not be assigned from null.
    if (const char* path = std::getenv("PATH")) search.path = path;
    search.exists = &isFile;
    // Resolved to one file first, so ShellExecuteA is given a path that was found rather than the
    // name from the script.
    const auto program = bridge::resolveProgram(command.program, search);
    if (!program) {
        warn("Warning: exec: the program \"" + command.program + "\" was not found; nothing was started");
        return;
    }
    // The program starts in its own folder; without a folder part, null leaves the current
    // directory in place.
    const std::string folder = bridge::folderOf(*program);
    ShellExecuteA(frame_.handle(), "Open", program->c_str(),
                  command.parameters.empty() ? nullptr : command.parameters.c_str(),
                  folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
}

std::wstring FrameBridgeHost::namedFlashPlayerFile(const std::string& named) const {
    const auto path = bridge::flashPlayerPath(named, moduleFolder(), &isFile);
    return path ? wideFromAnsi(*path) : std::wstring{};
}

bool FrameBridgeHost::flashAtLeast8() { return frame_.flashAtLeast8; }

std::optional<std::u16string> FrameBridgeHost::callFunction(const std::u16string& request) {
    if (!frame_.control.exists()) return std::nullopt;
    // Copied unit by unit: wchar_t is 16 bits on Windows, so surrogate pairs pass unchanged both
    // ways.
    const auto reply = frame_.control.CallFunction(std::wstring(request.begin(), request.end()));
    // A failed call gives nullopt, which stays distinct from a successful call with an empty
    // reply.
    if (!reply.ok()) return std::nullopt;
    return std::u16string(reply.value.begin(), reply.value.end());
}

} // namespace lumox::mainframe
