// The command line of lumox-pack:
//   lumox-pack DESCRIPTION.json -o APP.exe [--player PLAYER.exe]
//   lumox-pack --list APP.exe [--show-key]
//   lumox-pack --extract APP.exe FOLDER [RELATIVE-PATH]
//   lumox-pack --help | -h
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumox::pack {

struct PackCommand {
    enum class Action { Build, List, Extract, Help } action = Action::Build;
    std::string description;  // Build
    std::string output;       // Build
    std::string player;       // Build; empty: the description's, else the tool's default
    std::string executable;   // List, Extract
    std::string folder;       // Extract
    std::string relativePath; // Extract; empty: everything
    bool showKey = false;     // List
};

// None with `error` set to what is wrong with the arguments. --help or -h anywhere asks for the
// usage, whatever else is there.
std::optional<PackCommand> parseCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

} // namespace lumox::pack
