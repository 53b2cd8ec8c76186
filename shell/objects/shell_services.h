// The shell objects' access point to the running player: the main frame, the writable settings
// record, the temporary folder, the additional files, the system locks, the trace file and
// whether start-up has shown the window. The application object fills it once the frame exists
// and empties it before the frame goes. Without it (installation hooks, the run inside frame
// creation, unit tests that install none) CurrentShellServices() is null and every member of the
// shell objects gives its failure value.
//
// Later shell objects (the tray, the status bar, menus, forms) reach the player here too: add
// what they need as a member, filled where the application object fills the others.
#pragma once

#include "engine/core/trace_sink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::package {
struct SettingsRecord;
}

namespace lumox::mainframe {
class CMainFrame;
}

namespace lumox::objects {

struct ShellServices {
    mainframe::CMainFrame* frame = nullptr;
    package::SettingsRecord* settings = nullptr;  // the run's record, read by the frame at every use
    std::string temporaryFolder;                  // ends with the separator
    // The local path of an additional file; "" when the store has none of that path.
    std::function<std::string(std::string_view relativePath)> additionalFile;
    // Undoes the system locks in force and applies `systemLocks` (empty: only the record changes).
    std::function<void(std::uint32_t systemLocks)> reapplySystemLocks;
    // True once start-up has first shown the window (empty: true). Until then appearance and
    // size writes change the record only; start-up applies them.
    std::function<bool()> startupShown;
    // Closes the trace file and, with a path, opens that file (truncated) in its place; gives the
    // sink now in force (null: discarded). Empty: no trace file can be set.
    std::function<TraceSink*(const std::optional<std::string>& path)> replaceTraceFile;

    // Builds the frame's custom system-menu items again from contextMenu (empty: nothing).
    std::function<void()> rebuildMenus;
    // The notification icon's built-in handling of a mouse message (the icon's notification
    // lParam); the icon's object calls it when its default handler is on.
    std::function<void(unsigned mouseMessage)> notificationIconDefault;

    bool shown() const { return !startupShown || startupShown(); }
};

// Process-wide; null empties it. The services must outlive their installation.
void InstallShellServices(ShellServices* services);
ShellServices* CurrentShellServices();

// The frame, when there is one and its window exists.
mainframe::CMainFrame* CurrentFrame();

} // namespace lumox::objects
