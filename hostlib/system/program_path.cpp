#include "hostlib/system/program_path.h"

#include <vector>

namespace lumox::system {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the last part of a path (after the last '\' or '/') has a '.'.
bool HasExtension(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.find('.') != std::string_view::npos;
}

bool NamesFile(const std::string& path, const FileExists& exists) {
    return exists(path) || (!HasExtension(path) && exists(path + ".exe"));
}

} // namespace

std::string QuoteProgramPath(std::string_view commandLine, const FileExists& exists) {
    const std::string whole(commandLine);
    // A quoted program is the script's own reading; a leading blank is left to the system.
    if (commandLine.empty() || commandLine.front() == '"' || IsBlank(commandLine.front())) return whole;
    // Where each word ends, in order.
    std::vector<std::size_t> wordEnds;
    std::size_t i = 0;
    while (i < commandLine.size()) {
        while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
        if (i == commandLine.size()) break;
        while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
        wordEnds.push_back(i);
    }
    for (std::size_t words = wordEnds.size(); words >= 2; --words) {
        const std::string program(commandLine.substr(0, wordEnds[words - 1]));
        if (program.find('"') != std::string::npos) continue;
        if (NamesFile(program, exists)) return '"' + program + '"' + std::string(commandLine.substr(wordEnds[words - 1]));
    }
    return whole;
}

} // namespace lumox::system
