// One run of the system's file dialogue (open or save), apart from script values: what to ask
// for, and what it gave.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lumox::ui {

// What the dialogue's hook does once the dialogue is set up.
enum class FileDialogHook {
    None,
    CentreOnOwner,  // centres the dialogue over its owner (over the screen without one)
    ViewMode,       // switches the file list to `viewCommand` (again when a folder change re-creates it)
};

struct FileDialogRequest {
    bool save = false;
    HWND owner = nullptr;
    std::optional<std::string> filter;            // '|'-separated; none: no filter
    std::optional<std::string> defaultExtension;
    std::string initialName;                      // cut to the buffer
    std::optional<std::string> initialFolder;
    DWORD flags = 0;
    std::size_t bufferChars = 261;
    FileDialogHook hook = FileDialogHook::None;
    std::uint32_t viewCommand = 0;
};

struct FileDialogResult {
    bool chosen = false;
    std::string buffer;           // the whole file buffer when chosen, NULs included
    std::size_t fileOffset = 0;   // where the file name starts in a single path
    std::uint32_t error = 0;      // CommDlgExtendedError when not chosen; 0 for a cancel
};

FileDialogResult RunFileDialog(const FileDialogRequest& request);

// The path in a chosen single-selection buffer: the text up to its first NUL.
std::string PathOf(const FileDialogResult& result);

} // namespace lumox::ui
