// What the main frame is given by the shell: the records it applies and the slots that later
// parts of the shell fill (script handlers, the start-up run after a failed control creation).
#pragma once

#include "shell/mainframe/flash_player_file.h"
#include "shell/package/flash_player_record.h"
#include "shell/package/settings_record.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox {
struct ScriptContext;
class TraceSink;
} // namespace lumox

namespace lumox::mainframe {

struct FrameContext {
    package::SettingsRecord* settings = nullptr; // the shell's record, read at every use
    std::string temporaryFolder;                 // ends with the separator
    AdditionalFileLookup additionalFile;
    std::optional<package::FlashPlayerRecord> flashPlayer;
    HINSTANCE resources = nullptr;               // icon 128, accelerators 128, the "Open" dialog

    // Slots (empty until the parts that own them set them).
    std::function<void(const std::string& path)> onMovieLoaded;  // Application.onMovieLoaded
    std::function<HCURSOR()> customCursor;                       // Application.cursor
    // The start-up run after the control could not be created; false: end without a message.
    std::function<bool()> runStartupAfterFailedControl;
    // Called before the control is released at close (the script context's end).
    std::function<void()> onClosing;
    // The exit clean-up, run inside WM_ENDSESSION because the process ends when it returns.
    std::function<void()> onSessionEnd;

    // The script side (the bridge): the packaged module of a name (null when missing), a new
    // script context with the player's classes, and the trace sink (null: discarded).
    std::function<const std::vector<std::uint8_t>*(std::string_view name)> moduleResource;
    std::function<ScriptContext*()> createContext;
    std::function<TraceSink*()> traceSink;

    // The script menus: a WM_COMMAND id (true when it was one of theirs and has been handled),
    // a pop-up about to open, and a key message offered to their accelerator tables before the
    // frame's own (true when one took it).
    std::function<bool(UINT id)> menuCommand;
    std::function<void(HMENU popup)> menuPopupOpening;
    std::function<bool(HWND frame, MSG& message)> menuAccelerators;

    // The frame's custom system commands (true when it was one and has been carried out), and
    // the system menu about to be shown as a context menu.
    std::function<bool(UINT command)> systemCommand;
    std::function<void(HMENU menu)> contextMenuOpening;
};

} // namespace lumox::mainframe
