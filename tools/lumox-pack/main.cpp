// lumox-pack: builds a player executable from an application description, lists what a built
// executable holds, and writes its additional files out.
#include "tools/lumox-pack/command_line.h"
#include "tools/lumox-pack/description/description_reader.h"
#include "tools/lumox-pack/package/package_builder.h"
#include "tools/lumox-pack/package/package_extraction.h"
#include "tools/lumox-pack/package/package_listing.h"
#include "tools/lumox-pack/text/utf8_text.h"

#include "tools/lumox-pack/package/tool_host.h"

#include <cstdio>
#include <filesystem>

namespace {

using namespace lumox::pack;

const char* const kPlayerName = "lumox-player.exe";

// The player beside this program.
std::string defaultPlayer() {
    // The path is converted for the join and then back to a plain string, the form the two other
    // sources of a player path in build() have. With the tool at C:\tools\lumox-pack.exe this
    // gives C:\tools\lumox-player.exe.
    return systemPath(fromSystemPath(toolHost().executablePath()).parent_path() / kPlayerName);
}

int build(const PackCommand& command) {
    const DescriptionResult read = readDescriptionFile(fromSystemPath(command.description));
    if (!read.description) {
        std::fprintf(stderr, "lumox-pack: %s\n", read.error.c_str());
        return 1;
    }
    // The first non-empty name wins: the command line, then the description, then the player
    // beside this program. A player given on the command line thus overrides the description's
    // without editing it.
    const std::string player = !command.player.empty() ? command.player
                             : !read.description->player.empty() ? read.description->player
                                                                  : defaultPlayer();
    const BuildReport report = buildPackage(*read.description, player, command.output);
    // Warnings are printed before ok is tested, so a failed build also shows those gathered up to
    // the failure.
    for (const auto& warning : report.warnings) std::fprintf(stderr, "lumox-pack: warning: %s\n", warning.c_str());
    if (!report.ok) {
        std::fprintf(stderr, "lumox-pack: %s: %s\n", command.description.c_str(), report.error.c_str());
        return 1;
    }
    return 0;
}

int list(const PackCommand& command) {
    std::string error;
    const auto listing = listPackage(command.executable, {command.showKey}, error);
    if (!listing) {
        std::fprintf(stderr, "lumox-pack: %s: %s\n", command.executable.c_str(), error.c_str());
        return 1;
    }
    const std::string text = listing->dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

int extract(const PackCommand& command) {
    std::string error;
    if (!extractPackage(command.executable, command.folder, command.relativePath, error)) {
        std::fprintf(stderr, "lumox-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<PackCommand> command = parseCommandLine(args, error);
    if (!command) {
        std::fprintf(stderr, "lumox-pack: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    switch (command->action) {
    case PackCommand::Action::Build: return build(*command);
    case PackCommand::Action::List: return list(*command);
    case PackCommand::Action::Extract: return extract(*command);
    case PackCommand::Action::Help: std::fputs(kUsage, stdout); return 0;
    }
    return 2;
}
