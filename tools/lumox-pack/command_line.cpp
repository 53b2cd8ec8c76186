#include "tools/lumox-pack/command_line.h"

namespace lumox::pack {

const char* const kUsage =
    "usage: lumox-pack DESCRIPTION.json -o APP.exe [--player PLAYER.exe]\n"
    "       lumox-pack --list APP.exe [--show-key]\n"
    "       lumox-pack --extract APP.exe FOLDER [RELATIVE-PATH]\n"
    "       lumox-pack --help\n";

std::optional<PackCommand> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    PackCommand command;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            command.action = PackCommand::Action::Help;
            return command;
        }
    }
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (arg == "--list") {
            command.action = PackCommand::Action::List;
        } else if (arg == "--extract") {
            command.action = PackCommand::Action::Extract;
        } else if (arg == "-o" || arg == "--output") {
            if (!value(command.output)) return std::nullopt;
        } else if (arg == "--player") {
            if (!value(command.player)) return std::nullopt;
        } else if (arg == "--show-key") {
            command.showKey = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else {
            positional.push_back(arg);
        }
    }
    switch (command.action) {
    case PackCommand::Action::Build:
        if (positional.size() != 1 || command.output.empty() || command.showKey) {
            error = "building needs one description file and -o APP.exe";
            return std::nullopt;
        }
        command.description = positional[0];
        break;
    case PackCommand::Action::List:
        if (positional.size() != 1 || !command.output.empty() || !command.player.empty()) {
            error = "--list needs one executable";
            return std::nullopt;
        }
        command.executable = positional[0];
        break;
    case PackCommand::Action::Extract:
        if (positional.size() < 2 || positional.size() > 3 || !command.output.empty() || !command.player.empty() || command.showKey) {
            error = "--extract needs an executable, a folder and optionally a relative path";
            return std::nullopt;
        }
        command.executable = positional[0];
        command.folder = positional[1];
        if (positional.size() == 3) command.relativePath = positional[2];
        break;
    case PackCommand::Action::Help:  // returned before
        break;
    }
    return command;
}

} // namespace lumox::pack
