#include "shell/options/help_command.h"

#include <cctype>

namespace lumox::options {
namespace {

constexpr UINT kDisplayTopic = 0; // HH_DISPLAY_TOPIC
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

HMODULE htmlHelpModule = nullptr;
HtmlHelpFunction htmlHelp = nullptr;

bool endsWithChm(const std::string& path) {
    if (path.size() < 3) return false;
    const std::string tail = path.substr(path.size() - 3);
    return std::tolower(static_cast<unsigned char>(tail[0])) == 'c' &&
           std::tolower(static_cast<unsigned char>(tail[1])) == 'h' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'm';
}

HtmlHelpFunction loadHtmlHelp() {
    if (htmlHelp == nullptr && htmlHelpModule == nullptr) {
        const std::string path = htmlHelpLibraryPath();
        if (!path.empty()) htmlHelpModule = LoadLibraryA(path.c_str());
        if (htmlHelpModule)
            htmlHelp = reinterpret_cast<HtmlHelpFunction>(
                reinterpret_cast<void*>(GetProcAddress(htmlHelpModule, "HtmlHelpA")));
    }
    return htmlHelp;
}

} // namespace

std::string htmlHelpLibraryPath() {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::string(folder, length) + "\\hhctrl.ocx";
}

void showHelp(HWND frame, const std::string& helpPath) {
    if (endsWithChm(helpPath)) {
        if (HtmlHelpFunction function = loadHtmlHelp()) function(frame, helpPath.c_str(), kDisplayTopic, 0);
        return;
    }
    WinHelpA(frame, helpPath.c_str(), HELP_INDEX, 0);
}

void unloadHtmlHelp() {
    if (htmlHelpModule) FreeLibrary(htmlHelpModule);
    htmlHelpModule = nullptr;
    htmlHelp = nullptr;
}

} // namespace lumox::options
