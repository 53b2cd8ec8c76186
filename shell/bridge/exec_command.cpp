/*
 * Turns an exec command line into a program name and parameters, then into a file that the search
 * reports as existing. splitCommandLine works on the text alone; resolveProgram takes the program
 * part and tries candidates in a fixed order, stopping at the first hit. File access goes through
 * the callbacks in ExecSearch.
 */
#include "shell/bridge/exec_command.h"

#include "shell/bridge/flash_player_path.h"

namespace lumox::bridge {
namespace {

// An empty folder stays empty instead of becoming a bare separator, so the search loop can
// recognise and skip it.
std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

} // namespace

ExecCommand splitCommandLine(std::string_view line) {
    ExecCommand command;
    std::string_view rest;
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        // With no closing quote the rest of the line is the program and there are no parameters.
        // For "a b.exe" x in quotes as shown, close is 8 and the program is the 7 characters a
        // b.exe.
        command.program = std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        rest = close == std::string_view::npos ? std::string_view{} : line.substr(close + 1);
    } else {
        const std::size_t blank = line.find(' ');
        command.program = std::string(line.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    }
    // Quotes can still stand inside an unquoted program, so they are removed in both cases.
    std::erase(command.program, '"');
    const std::size_t start = rest.find_first_not_of(' ');
    command.parameters = start == std::string_view::npos ? std::string{} : std::string(rest.substr(start));
    return command;
}

std::optional<std::string> resolveProgram(std::string_view program, const ExecSearch& search) {
    const std::string name = windowsRelativePath(program);
    if (name.empty()) return std::nullopt;
    // A name with a drive or other colon is tested as it stands and never joined to a search
    // folder.
    if (name.find(':') != std::string::npos) {
        if (search.exists(name)) return name;
        return std::nullopt;
    }
    if (search.additionalFile) {
        if (auto file = search.additionalFile(name); file && search.exists(*file)) return file;
    }
    std::vector<std::string> folders;
    if (!search.executableFolder.empty()) {
        folders.push_back(withSeparator(search.executableFolder));
        folders.push_back(withSeparator(search.executableFolder) + "fscommand\\");
    }
    folders.push_back(withSeparator(search.systemFolder));
    folders.push_back(withSeparator(search.windowsFolder));
    std::string_view path = search.path;
    while (!path.empty()) {
        const std::size_t semicolon = path.find(';');
        // Without a semicolon the count is npos, so this takes the last folder whole.
        const std::string_view folder = path.substr(0, semicolon);
        if (!folder.empty()) folders.push_back(withSeparator(std::string(folder)));
        if (semicolon == std::string_view::npos) break;
        path.remove_prefix(semicolon + 1);
    }
    for (const std::string& folder : folders) {
        // An empty folder would mean the current one, which is exactly the place not to search.
        if (folder.empty()) continue;
        const std::string candidate = folder + name;
        if (search.exists(candidate)) return candidate;
    }
    return std::nullopt;
}

std::string folderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string{} : path.substr(0, separator);
}

} // namespace lumox::bridge
