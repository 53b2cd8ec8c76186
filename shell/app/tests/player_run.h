// Running the player and the packaging tool from a test under Wine: environment variables for the
// children, a watch over a running player's windows, and a console tool's output in a file.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumox::app::test {

// Build-tree paths are Unix paths; Wine sees them on drive Z:.
std::string fromBuildTree(const char* unixPath);

// Sets environment variables for the children started meanwhile, and restores them.
class ChildEnvironment {
public:
    void set(const char* name, const std::string& value);
    ~ChildEnvironment();

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A top-level window of the process with that class name ("" for any), or null.
HWND windowOf(DWORD process, const std::string& className, bool visibleOnly);

struct WatchedRun {
    DWORD exitCode = STILL_ACTIVE;
    bool sawMessageBox = false;  // a dialog-class window of the process was visible
    bool sawVisibleWindow = false;
};

// Runs a program to its end; every few milliseconds `watch` is called with its process id. After
// `timeoutMs` the program is ended and the run fails the test.
WatchedRun runWatched(const std::string& program, const std::string& arguments,
                      const std::function<void(DWORD process)>& watch, DWORD timeoutMs = 30000);

// Runs a console program to its end with its output in a file; the exit code.
DWORD runTool(const std::string& program, const std::string& arguments, const std::string& outputFile);

} // namespace lumox::app::test
