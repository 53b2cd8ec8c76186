// The help command: a ".chm" path through HTML Help (the system folder's hhctrl.ocx, loaded on
// first use and unloaded at exit), any other through WinHelp's index. Failures show nothing.
#pragma once

#include <windows.h>

#include <string>

namespace lumox::options {

void showHelp(HWND frame, const std::string& helpPath);
// The library's full path in the system folder (never the program's own folder).
std::string htmlHelpLibraryPath();
// Unloads the HTML Help library when it was loaded.
void unloadHtmlHelp();

} // namespace lumox::options
