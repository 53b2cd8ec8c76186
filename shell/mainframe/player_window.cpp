#include "shell/mainframe/player_window.h"

#include "hostlib/player/player_host.h"
#include "shell/mainframe/print_dialog_hook.h"
#include "shell/package/win32_resources.h"

namespace lumox::mainframe {
namespace {

constexpr wchar_t kHiddenOwnerClass[] = L"LumoxHiddenOwner";

} // namespace

PlayerWindow::PlayerWindow() = default;

PlayerWindow::~PlayerWindow() { stop(); }

std::string PlayerWindow::additionalFile(std::string_view relativePath) {
    return files_ ? files_->additionalFile(relativePath) : std::string();
}

bool PlayerWindow::start(framework::WinApp& app, package::SettingsRecord& settings,
                         const package::MovieListRecord& movieList, const std::string& temporaryFolder) {
    settings_ = &settings;
    started_ = true;
    files_ = std::make_unique<package::FileStoreReader>(system_, system_.executablePath(), temporaryFolder);
    HINSTANCE instance = GetModuleHandleW(nullptr);

    // The application icon, and the hidden window that owns the frame (never shown).
    icon_.reset(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 16, 16, 0)));
    framework::Window::ClassSpec ownerClass;
    ownerClass.name = kHiddenOwnerClass;
    ownerClass.icon = icon_.get();
    ownerClass.smallIcon = icon_.get();
    if (!framework::Window::registerClass(ownerClass) ||
        !hiddenOwner_.create(kHiddenOwnerClass, L"", 0, 0, RECT{0, 0, 0, 0}, nullptr))
        return false;

    FrameContext context;
    context.settings = &settings;
    context.temporaryFolder = temporaryFolder;
    context.additionalFile = [this](std::string_view path) { return additionalFile(path); };
    package::Win32Resources resources;
    context.flashPlayer = package::readFlashPlayerRecord(resources);
    context.resources = instance;
    context.moduleResource = moduleResource;
    context.createContext = createContext;
    context.traceSink = traceSink;
    context.onClosing = onClosing;
    context.onMovieLoaded = onMovieLoaded;
    context.customCursor = customCursor;
    context.menuCommand = menuCommand;
    context.menuPopupOpening = menuPopupOpening;
    context.menuAccelerators = menuAccelerators;
    context.systemCommand = systemCommand;
    context.contextMenuOpening = contextMenuOpening;
    context.onSessionEnd = [this, &app] {
        sessionEnding_ = true;
        app.ExitInstance();
    };
    frame_ = std::make_unique<CMainFrame>(std::move(context));
    if (!frame_->createMainFrame(hiddenOwner_.handle())) {
        frame_.reset();
        return false;
    }
    app.setMainWindow(frame_.get());
    frame_->noPackagedMovie = movieList.mainMovie.empty();
    // Host classes reach the frame from here on; the runs inside its creation saw no host.
    playerHost_ = std::make_unique<FramePlayerHost>(*frame_, temporaryFolder);
    InstallPlayerHost(playerHost_.get());
    if (onFrameReady) onFrameReady();

    // The start-up module, before any window is shown; false from it ends the run silently.
    if (!frame_->runStartupModule()) return false;

    if (settings.miscFlags & 0x100) mute_ = muteSpeakers();
    if (buildMenus) buildMenus();
    lockUndo_ = applySystemLocks(settings.systemLocks);
    // The notification icon: the application's icon when behaviour says so, else the tray icon.
    if ((settings.behaviour & 0x1000) && showTrayIcon) showTrayIcon((settings.behaviour & 0x2) ? kIconId : kTrayIconId);

    loadMainMovie(movieList);
    shown_ = true;

    frame_->measureAspectRatio();
    frame_->applyBehaviour(settings.behaviour, true);
    updateHelpFilePath();
    SendMessageW(frame_->handle(), kMessageBackgroundColour, 0, 0);
    UpdateWindow(frame_->handle());
    return true;
}

void PlayerWindow::loadMainMovie(const package::MovieListRecord& movieList) {
    CMainFrame& frame = *frame_;
    if (movieList.mainMovie.empty()) {
        frame.applyStyles(*settings_);
        ShowWindow(frame.handle(), SW_SHOWNORMAL);
        return;
    }
    std::optional<std::string> path = onGetMovie ? onGetMovie() : std::nullopt;
    // A movie that is not among the additional files gives the control an empty path; the
    // window is still shown.
    if (!path) path = additionalFile(movieList.mainMovie);
    frame.loadMovie(*path);
    frame.applyStyles(*settings_);
    frame.applySizeAndPosition(*settings_, *path);
    if (settings_->windowShape == 2) frame.applyShape(*settings_);
}

void PlayerWindow::reapplySystemLocks(std::uint32_t systemLocks) {
    if (!started_) return;
    undoSystemLocks(lockUndo_);
    lockUndo_ = applySystemLocks(systemLocks);
}

void PlayerWindow::updateHelpFilePath() {
    if (!started_) return;
    helpFilePath_.clear();
    if (!(settings_->miscFlags & 0x1000)) return;
    helpFilePath_ = additionalFile(settings_->helpFile);
    // A file chosen in the options dialog is a full path of its own.
    if (helpFilePath_.empty() && GetFileAttributesA(settings_->helpFile.c_str()) != INVALID_FILE_ATTRIBUTES)
        helpFilePath_ = settings_->helpFile;
}

void PlayerWindow::setMuted(bool muted) {
    if (!started_) return;
    if (muted && !mute_.changed) {
        mute_ = muteSpeakers();
    } else if (!muted) {
        restoreSpeakers(mute_);
        mute_ = {};
    }
}

void PlayerWindow::stop() {
    if (!started_) return;
    started_ = false;
    shown_ = false;
    if (onFrameGoing) onFrameGoing();
    if (playerHost_) {
        InstallPlayerHost(nullptr);
        playerHost_.reset();
    }
    undoSystemLocks(lockUndo_);
    restoreSpeakers(mute_);
    mute_ = {};
    if (frame_) frame_->releaseControl();
    PrintDialogHook::remove();
    if (!sessionEnding_) {
        frame_.reset();
        hiddenOwner_.destroy();
    }
}

} // namespace lumox::mainframe
