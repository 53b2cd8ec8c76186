/*
 * Packs a movie and script modules into an app.exe, runs such a program while a callback watches
 * it, and cuts its trace into lines. The path from buildPackage goes to playPackage, which names
 * the trace file to the program through the environment. The caller then reads that file and
 * passes its text to splitLines.
 */
#include "shell/app/tests/packaged_app.h"

#include "shell/package/test_host.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace lumox::app::test {

using package::readWholeFile;
using package::writeWholeFile;

// The folder must end in a backslash, since names are appended to it directly.
std::string buildPackage(const std::string& packExe, const std::string& playerExe, const std::string& folder,
                         const PackageSpec& spec) {
    // Parents come first because CreateDirectoryA makes one level at a time; a folder that already
    // exists does no harm.
    for (const std::string& sub : {folder, folder + "files", folder + "files\\Movies"})
        CreateDirectoryA(sub.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(spec.movieFile.c_str(), (folder + "files\\Movies\\Main.swf").c_str(), FALSE)) << spec.movieFile;
    std::string moduleList;
    for (const auto& [name, source] : spec.modules) {
        writeWholeFile(folder + name + ".lxs", source);
        moduleList += std::string(moduleList.empty() ? "" : ", ") + "\"" + name + "\": \"" + name + ".lxs\"";
    }
    const std::string keyField = spec.packageKey.empty() ? "" : R"("packageKey": ")" + spec.packageKey + R"(", )";
    // Values enter the JSON unescaped, so a quote or backslash in a name or key would break it.
    writeWholeFile(folder + "app.json",
                   R"({"identifier": ")" + spec.identifier + R"(", )" + keyField + R"("settings": {"applicationName": ")" +
                       spec.applicationName + R"(", "caption": ")" + spec.applicationName + R"("},
            "mainMovie": "Movies/Main.swf", "files": "files", "compression": 0, "modules": {)" +
                       moduleList + "}}");
    const std::string exe = folder + "app.exe";
    // A failed pack is recorded with its log, yet the path is still returned.
    EXPECT_EQ(runTool(packExe, "\"" + folder + "app.json\" -o \"" + exe + "\" --player \"" + playerExe + "\"",
                      folder + "pack.log"),
              0u)
        << readWholeFile(folder + "pack.log");
    return exe;
}

WatchedRun playPackage(const std::string& exe, const PlayFiles& files, const std::function<void(DWORD)>& watch,
                       const std::vector<std::pair<const char*, std::string>>& extra, DWORD timeoutMs) {
    // Callers reuse the same trace path, and lines left from an earlier run would look like this
    // run's.
    DeleteFileA(files.trace.c_str());
    DeleteFileA(files.standinLog.c_str());
    ChildEnvironment env;
    env.set("TMP", files.temporaryFolder);
    env.set("TEMP", files.temporaryFolder);
    env.set("LUMOX_TRACE", files.trace);
    env.set("LUMOX_STANDIN_LOG", files.standinLog);
    for (const auto& [name, value] : extra) env.set(name, value);
    return runWatched(exe, "", watch, timeoutMs);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // An unfinished last line counts too: "a\r\n\nb" gives "a", "" and "b", while a closing
        // newline adds no empty line.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace lumox::app::test
