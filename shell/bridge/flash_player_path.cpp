/*
 * Normalises a path named by a movie or module and resolves a control file against the
 * executable's folder, giving a path only if the callback finds it.
 */
#include "shell/bridge/flash_player_path.h"

namespace lumox::bridge {

std::string windowsRelativePath(std::string_view path) {
    std::string name(path);
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    // The leading separator goes so that /a/b.ocx becomes a\b.ocx and can be appended to a folder.
    if (!name.empty() && name.front() == '\\') name.erase(0, 1);
    return name;
}

std::optional<std::string> flashPlayerPath(std::string_view named, const std::string& executableFolder,
                                           const std::function<bool(const std::string& file)>& exists) {
    std::string path = windowsRelativePath(named);
    if (path.empty()) return std::nullopt;
    if (path.find(':') == std::string::npos) {
        // Never the current folder: without the executable's folder there is no relative file.
        if (executableFolder.empty()) return std::nullopt;
        // Both folder forms are accepted, with or without a final separator.
        const bool separated = executableFolder.back() == '\\' || executableFolder.back() == '/';
        path = executableFolder + (separated ? "" : "\\") + path;
    }
    if (!exists(path)) return std::nullopt;
    return path;
}

} // namespace lumox::bridge
