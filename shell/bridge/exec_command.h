// The projector command "exec": the command line split into program and parameters, and the
// program looked up in a fixed list of places. Only a program found this way is ever started,
// so movie text never reaches the system's own command-line parsing and search order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::bridge {

struct ExecCommand {
    std::string program;     // double quotes removed
    std::string parameters;  // as written after the program (leading blanks dropped)
};

// A line starting with '"' takes the text up to the next '"' as the program; otherwise the
// program ends at the first blank.
ExecCommand splitCommandLine(std::string_view line);

struct ExecSearch {
    // The file a relative path names among the additional files, if any.
    std::function<std::optional<std::string>(const std::string& relative)> additionalFile;
    std::string executableFolder;  // each folder ends with '\'
    std::string systemFolder;
    std::string windowsFolder;
    std::string path;              // the PATH variable, folders separated by ';'
    std::function<bool(const std::string& file)> exists;
};

// The program turned into a path ('/' to '\', one leading '\' dropped): as it is when it holds
// ':', otherwise the first existing file among the additional files, the executable's folder,
// its "fscommand\" folder, the system and Windows folders and the PATH folders.
std::optional<std::string> resolveProgram(std::string_view program, const ExecSearch& search);

// The folder part of a path, without the final '\'.
std::string folderOf(const std::string& path);

} // namespace lumox::bridge
