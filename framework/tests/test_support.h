// What the containment tests share: the stand-in control's file, its log, Windows paths of
// build-tree files, a shown parent window, and reading the screen.
#pragma once

#include "framework/com/ole_session.h"
#include "framework/window/window.h"

#include <windows.h>

#include <string>
#include <vector>

namespace test {

// A Unix path of the build tree as Wine sees it (drive Z: is the root).
std::wstring windowsPath(const std::string& unixPath);
// The Windows path of the file named by an environment variable (a Unix path), or "".
std::wstring fileFromEnvironment(const char* name);
// A new empty folder under the system's temporary folder.
std::wstring makeTempFolder(const std::wstring& name);
bool copyFile(const std::wstring& from, const std::wstring& to);

void setEnvironment(const wchar_t* name, const std::wstring& value); // "" removes it

// The stand-in's log: one line per event, tab-separated fields (read as UTF-8, escapes undone).
class StandinLog {
public:
    StandinLog(); // a fresh file, named by LUMOX_STANDIN_LOG for this process
    ~StandinLog();
    std::vector<std::wstring> lines() const;
    // Lines whose first field is `event`.
    std::vector<std::wstring> lines(const std::wstring& event) const;
    bool contains(const std::wstring& line) const;
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

// A shown top-level window at a fixed place with a plain background, for hosting controls.
class ParentWindow : public lumox::framework::Window {
public:
    static constexpr int kLeft = 100, kTop = 100, kWidth = 400, kHeight = 300;
    ParentWindow();
};

bool sameRect(const RECT& a, const RECT& b);
// A child window's rectangle in its parent's client coordinates.
RECT childRect(HWND child);

// Pixel of the screen (through GetDC(NULL)) as 0x00RRGGBB.
unsigned long screenPixel(int x, int y);
// Lets queued messages (paints, timers) run for about `ms` milliseconds.
void pumpFor(int ms);

} // namespace test
