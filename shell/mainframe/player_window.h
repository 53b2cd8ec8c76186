// The main-window part of the player's run, in start-up order: the icon, the hidden owner
// window, the main frame with its control, the player host of the host classes, the mute, the
// system locks, the main movie, size, position, shape and behaviour; and at exit the host's
// removal, the undoing of locks and mute and the hidden owner's end. The application object
// calls start after the movie list is read and stop first in its exit.
#pragma once

#include "framework/app/win_app.h"
#include "framework/window/window.h"
#include "shell/mainframe/frame_player_host.h"
#include "shell/mainframe/main_frame.h"
#include "shell/mainframe/speaker_mute.h"
#include "shell/mainframe/system_locks.h"
#include "shell/package/file_store_reader.h"
#include "shell/package/movie_list_record.h"
#include "shell/package/settings_record.h"
#include "shell/package/win32_host_system.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumox::mainframe {

class PlayerWindow {
public:
    PlayerWindow();
    ~PlayerWindow();

    // False ends the application (any message was shown). The records and the folder stay
    // alive for the run; `temporaryFolder` ends with the separator.
    bool start(framework::WinApp& app, package::SettingsRecord& settings,
               const package::MovieListRecord& movieList, const std::string& temporaryFolder);
    // Undoes the system locks and the mute and destroys the hidden owner (unless the session
    // is ending); nothing when start was not reached. Safe to call more than once.
    void stop();

    CMainFrame* mainFrame() const { return frame_.get(); }
    HWND hiddenOwner() const { return hiddenOwner_.handle(); }
    bool sessionEnding() const { return sessionEnding_; }
    const MuteChange& muteChange() const { return mute_; }
    // The help file's path when miscFlags has 0x1000 (Part of the help feature).
    const std::string& helpFilePath() const { return helpFilePath_; }

    // Slot: Application.onGetMovie; returns the movie path to play instead of the packaged one.
    std::function<std::optional<std::string>()> onGetMovie;
    // Slots handed to the frame: Application.onMovieLoaded and Application.cursor.
    std::function<void(const std::string& path)> onMovieLoaded;
    std::function<HCURSOR()> customCursor;
    // Called once the frame is the main window, before the start-up module; and before the frame
    // goes (the shell objects' access point is filled and emptied there).
    std::function<void()> onFrameReady;
    std::function<void()> onFrameGoing;
    // Adds the notification icon with icon resource `resourceId` and the caption as tip; called
    // at start-up when behaviour asks for the icon.
    std::function<void(UINT resourceId)> showTrayIcon;

    // Undoes the system locks in force and applies `systemLocks` (exit undoes these).
    void reapplySystemLocks(std::uint32_t systemLocks);
    // The help file's path again from miscFlags and helpFile.
    void updateHelpFilePath();
    // Mutes the speakers, or puts back their state before the run; exit still restores that.
    void setMuted(bool muted);
    // The local path of an additional file; "" when there is none of that path.
    std::string additionalFilePath(std::string_view relativePath) { return additionalFile(relativePath); }
    // True once start-up has shown the window.
    bool shown() const { return shown_; }
    // Slots of the script side, handed to the frame (FrameContext): packaged modules, new
    // script contexts, the trace sink, and what closes with the context (the trace file).
    std::function<const std::vector<std::uint8_t>*(std::string_view name)> moduleResource;
    std::function<ScriptContext*()> createContext;
    std::function<TraceSink*()> traceSink;
    std::function<void()> onClosing;
    // Slots of the script menus, handed to the frame as they are (FrameContext).
    std::function<bool(UINT id)> menuCommand;
    std::function<void(HMENU popup)> menuPopupOpening;
    std::function<bool(HWND frame, MSG& message)> menuAccelerators;
    // Slots of the frame's custom menus, handed to the frame (FrameContext); and the building of
    // its custom system-menu items at start-up.
    std::function<bool(UINT command)> systemCommand;
    std::function<void(HMENU menu)> contextMenuOpening;
    std::function<void()> buildMenus;

    // The application's idle pass: one module queued by Lumox_AsynRun; true while more remain.
    bool onIdle() { return frame_ ? frame_->runQueuedModule() : false; }

private:
    std::string additionalFile(std::string_view relativePath);
    void loadMainMovie(const package::MovieListRecord& movieList);

    package::Win32HostSystem system_;
    std::unique_ptr<package::FileStoreReader> files_;
    framework::Window hiddenOwner_;
    framework::UniqueIcon icon_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<FramePlayerHost> playerHost_;  // installed while the frame is there
    package::SettingsRecord* settings_ = nullptr;
    MuteChange mute_;
    LockUndo lockUndo_;
    bool started_ = false;
    bool shown_ = false;
    bool sessionEnding_ = false;
    std::string helpFilePath_;
};

} // namespace lumox::mainframe
