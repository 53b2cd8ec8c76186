// A package built by lumox-pack.exe in a folder of its own (script modules, a main movie, the
// application's name and profile) and played under Wine with the run's temporary folder, trace
// file (LUMOX_TRACE) and stand-in log (LUMOX_STANDIN_LOG) in files the test names.
#pragma once

#include "shell/app/tests/player_run.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lumox::app::test {

struct PackageSpec {
    std::string identifier;      // "<registry key>/<profile>"
    std::string applicationName; // also the caption
    std::string movieFile;       // becomes files\Movies\Main.swf
    std::map<std::string, std::string> modules; // module name -> script source
    std::string packageKey;      // none when empty
};

// Builds <folder>app.exe (folder ends with a backslash); its path. Packing errors fail the test.
std::string buildPackage(const std::string& packExe, const std::string& playerExe, const std::string& folder,
                         const PackageSpec& spec);

struct PlayFiles {
    std::string temporaryFolder;
    std::string trace;
    std::string standinLog;
};

// Plays a package to its end (see runWatched) with the files set for it, and `extra` variables.
WatchedRun playPackage(const std::string& exe, const PlayFiles& files, const std::function<void(DWORD)>& watch,
                       const std::vector<std::pair<const char*, std::string>>& extra = {}, DWORD timeoutMs = 30000);

// A text's lines without their line ends.
std::vector<std::string> splitLines(const std::string& text);

} // namespace lumox::app::test
