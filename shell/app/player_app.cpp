#include "shell/app/player_app.h"

#include "shell/app/class_inventory_file.h"
#include "shell/app/hook_run.h"
#include "shell/app/install_hook.h"
#include "shell/app/script_engine_setup.h"
#include "engine/context/script_context.h"
#include "engine/registry/class_registry.h"
#include "shell/objects/application_class.h"
#include "shell/objects/custom_cursor.h"
#include "shell/objects/shell_classes.h"
#include "shell/objects/status_bar.h"
#include "shell/objects/tray_icon.h"
#include "shell/splash/splash_classes.h"
#include "engine/context/environment_context.h"
#include "hostlib/ui/menu_commands.h"
#include "shell/options/custom_menu_items.h"
#include "shell/options/flat_menus.h"
#include "shell/options/frame_commands.h"
#include "shell/options/help_command.h"
#include "shell/options/hyperlink_control.h"
#include "shell/options/notification_menu.h"
#include "shell/package/settings_loader.h"
#include "shell/package/win32_registry_profile.h"
#include "shell/package/win32_resources.h"

#include <winsock2.h>
#include <windows.h>
#include <ole2.h>

namespace lumox::app {
namespace {

// The application's title: the executable's name without folder and extension.
std::string executableTitle() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length < MAX_PATH ? length : 0);
    name = name.substr(name.find_last_of("\\/") + 1);
    return name.substr(0, name.find_last_of('.'));
}

std::optional<std::string> environment(const char* name) {
    char value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    return std::string(value, length);
}

} // namespace

PlayerApp::PlayerApp(std::vector<std::string> arguments) : arguments_(std::move(arguments)), title_(executableTitle()) {
    setUpScriptEngine();
    objects::RegisterShellClasses(DefaultClassRegistry());
    splash::RegisterSplashClasses(DefaultClassRegistry());
}

// The shell objects' side of the window: their access point while the frame is there, and the
// frame's slots forwarded into their state.
void PlayerApp::connectShellObjects() {
    const auto frameEngine = [this]() -> Engine* {
        mainframe::CMainFrame* frame = window_.mainFrame();
        ScriptContext* context = frame != nullptr ? frame->bridge().context() : nullptr;
        return context != nullptr ? context->engine : nullptr;
    };
    window_.onGetMovie = [frameEngine]() -> std::optional<std::string> {
        Engine* engine = frameEngine();
        return engine != nullptr ? objects::AskScriptForMovie(*engine) : std::nullopt;
    };
    window_.onMovieLoaded = [frameEngine](const std::string& path) {
        if (Engine* engine = frameEngine()) objects::TellScriptMovieLoaded(*engine, path);
    };
    window_.customCursor = [] { return objects::CustomCursor(); };
    window_.onFrameReady = [this] {
        services_.frame = window_.mainFrame();
        services_.settings = &run_->settings;
        services_.temporaryFolder = run_->temporaryFolder->path();
        services_.additionalFile = [this](std::string_view path) { return window_.additionalFilePath(path); };
        services_.reapplySystemLocks = [this](std::uint32_t locks) { window_.reapplySystemLocks(locks); };
        services_.startupShown = [this] { return window_.shown(); };
        services_.rebuildMenus = window_.buildMenus;
        services_.notificationIconDefault = [this](UINT mouseMessage) {
            mainframe::CMainFrame* frame = window_.mainFrame();
            if (frame == nullptr) return;
            options::handleNotificationMouse(mouseMessage, {frame->handle(), frame->control.handle(),
                                                            run_->settings.contextMenu, GetModuleHandleW(nullptr)});
        };
        services_.replaceTraceFile = [this](const std::optional<std::string>& path) -> TraceSink* {
            traceFile_.reset();
            if (path) traceFile_ = TraceFile::open(*path);
            return traceFile_.get();
        };
        objects::InstallShellServices(&services_);
        objects::InstallTrayNotifications(*window_.mainFrame());
        // The icon's built-in handling (useDefaultHandler): the options' notification menu.
        objects::SetTrayDefaultHandler([this](HWND, UINT mouseMessage) {
            if (services_.notificationIconDefault) services_.notificationIconDefault(mouseMessage);
        });
    };
    window_.showTrayIcon = [](UINT resourceId) { objects::ShowApplicationTrayIcon(resourceId); };
    window_.onFrameGoing = [this] {
        // A run that ended during start-up did not pass the close sequence.
        objects::RemoveTrayIcon();
        objects::ReleaseStatusBar();
        splash::EndSplashWindow();
        objects::InstallShellServices(nullptr);
        objects::ClearCustomCursor();
        services_ = {};
    };
}

// The frame's custom menu items, its custom system commands and the notification icon's
// built-in handling.
void PlayerApp::connectFrameMenus() {
    HINSTANCE resources = GetModuleHandleW(nullptr);
    options::FrameCommandSources sources;
    sources.resources = resources;
    sources.helpPath = [this] { return window_.helpFilePath(); };
    sources.aboutSources = [this] {
        options::AboutSources about;
        about.settings = &run_->settings;
        about.moviePath = window_.additionalFilePath(run_->movieList.mainMovie);
        about.pictureFile = window_.additionalFilePath(run_->settings.pictureFile);
        if (!aboutBitmap_) aboutBitmap_.emplace(resources_, system_, run_->temporaryFolder->path());
        about.bitmapFile = aboutBitmap_->path([this](const std::string& message) { showError(message); });
        if (mainframe::CMainFrame* frame = window_.mainFrame()) about.flashPlayerFile = frame->flashPlayerFile;
        return about;
    };
    sources.settings = &run_->settings;
    sources.temporaryFolder = run_->temporaryFolder->path();
    sources.saveSettings = [this](const package::SettingsRecord& settings) {
        package::Win32RegistryProfile profile(run_->registryKey, run_->profileName);
        package::saveSettings(profile, settings);
    };
    sources.reapplySystemLocks = [this](std::uint32_t locks) { window_.reapplySystemLocks(locks); };
    sources.updateHelpFilePath = [this] { window_.updateHelpFilePath(); };
    sources.setMuted = [this](bool muted) { window_.setMuted(muted); };
    // After the options' OK: the icon follows behaviour 0x1000 (shown) and 0x2 (the
    // application's icon rather than the tray's own), as at start-up.
    sources.updateNotificationIcon = [this] {
        const std::uint32_t behaviour = run_->settings.behaviour;
        if (behaviour & 0x1000) objects::ShowApplicationTrayIcon((behaviour & 0x2) ? mainframe::kIconId : mainframe::kTrayIconId);
        else objects::RemoveTrayIcon();
    };
    window_.systemCommand = [this, sources](UINT command) {
        mainframe::CMainFrame* frame = window_.mainFrame();
        return frame != nullptr && options::runFrameCommand(*frame, command, sources);
    };
    window_.contextMenuOpening = [this](HMENU menu) {
        if (mainframe::CMainFrame* frame = window_.mainFrame()) options::greyFrameContextMenu(*frame, menu);
    };
    window_.buildMenus = [this, resources] {
        if (mainframe::CMainFrame* frame = window_.mainFrame()) options::rebuildFrameMenus(*frame, resources);
    };
}

void PlayerApp::showError(const std::string& message) const {
    MessageBoxA(nullptr, message.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

bool PlayerApp::InitInstance() {
    // For authors: the trace from the very start, without changing the package.
    if (const std::optional<std::string> trace = environment("LUMOX_TRACE")) traceFile_ = TraceFile::open(*trace);

    if (const std::optional<std::string> hook = installHookModule(arguments_)) {
        runInstallHook(*hook);
        return false;
    }
    return startNormally();
}

void PlayerApp::runInstallHook(const std::string& moduleName) {
    installHookMode_ = true;
    WSADATA sockets;
    const bool socketsStarted = WSAStartup(MAKEWORD(1, 1), &sockets) == 0;
    const bool oleStarted = SUCCEEDED(OleInitialize(nullptr));
    package::Win32Resources resources;
    app::runInstallHook(resources, moduleName, traceFile_.get());
    if (oleStarted) OleUninitialize();
    if (socketsStarted) WSACleanup();
}

bool PlayerApp::startNormally() {
    // The flat look of the pop-up menus, for every menu window of this thread.
    options::installFlatMenuHook();
    WSADATA sockets;
    if (WSAStartup(MAKEWORD(1, 1), &sockets) != 0) {
        showError("Failed to initialize the WIndows Socket!");
        return false;
    }
    socketsStarted_ = true;
    if (!enableControlContainer()) return false;
    // The About box's links.
    options::registerHyperlinkClass(GetModuleHandleW(nullptr));

    package::Win32Resources resources;
    const ProfileOpener openProfile = [](const std::string& key, const std::string& profile) {
        return std::make_unique<package::Win32RegistryProfile>(key, profile);
    };
    const package::BlobReporter report = [this](const std::string& message) { showError(message); };
    StartResult started = startPackage(resources, system_, openProfile, title_, report);
    switch (started.failure) {
    case StartFailure::InvalidIdentifier:
        showError("Invalid application data");
        return false;
    case StartFailure::NoTemporaryFolder:
        return false;
    case StartFailure::None:
        break;
    }
    run_.emplace(std::move(*started.run));
    // DataFile's enciphered members use the package's key from here on, the start-up module's too.
    packageKey_.emplace(run_->movieList);
    InstallPackageKeySource(&*packageKey_);
    // Host classes that remember things between runs (the file dialogues' last folder) keep them
    // in the application's own profile.
    profile_.emplace("Software\\" + run_->registryKey + "\\" + run_->profileName);
    ui::InstallApplicationProfile(&*profile_);

    // The script side of the window: the packaged modules, contexts with the player's classes,
    // and the trace file, which closes with the context at close.
    modules_ = std::make_unique<package::ModuleCache>(resources_, report);
    window_.moduleResource = [this](std::string_view name) { return modules_->moduleResource(name); };
    window_.createContext = [] {
        ScriptContext* context = CreateContextFromEnvironment();
        // For authors: what this build offers scripts, read from the context itself.
        if (const std::optional<std::string> inventory = environment("LUMOX_CLASSES"); inventory && context != nullptr) {
            writeClassInventory(*context, *inventory);
        }
        return context;
    };
    window_.traceSink = [this]() -> TraceSink* { return traceFile_.get(); };
    // Both the close sequence and the end of session: the trace file and the notification icon go.
    window_.onClosing = [this] {
        traceFile_.reset();
        objects::RemoveTrayIcon();
    };
    connectFrameMenus();
    connectShellObjects();
    // The script menus' commands, pop-ups and accelerators.
    window_.menuCommand = ui::RunMenuCommand;
    window_.menuPopupOpening = ui::UpdateMenuPopup;
    window_.menuAccelerators = ui::TranslateMenuAccelerators;
    if (window_.start(*this, run_->settings, run_->movieList, run_->temporaryFolder->path())) return true;
    // Ended during start-up (a start-up module that returned false, say): the frame and its
    // control go now, while OLE is still up.
    options::removeFlatMenuHook();
    window_.stop();
    return false;
}

bool PlayerApp::OnIdle(long count) {
    // The status bar's key indicators follow the key states (after key messages, too: the idle
    // pass follows them).
    if (count == 0) objects::RefreshStatusBarKeys();
    if (window_.onIdle()) return true;
    return WinApp::OnIdle(count);
}

int PlayerApp::ExitInstance() {
    // WM_ENDSESSION runs the clean-up itself; the loop's own call may follow.
    if (exited_) return WinApp::ExitInstance();
    exited_ = true;
    // The menu hook goes before the frame's stop undoes the system locks.
    options::removeFlatMenuHook();
    window_.stop();
    if (!installHookMode_) {
        // The records go, and with the run its temporary folder.
        InstallPackageKeySource(nullptr);
        packageKey_.reset();
        ui::InstallApplicationProfile(nullptr);
        profile_.reset();
        aboutBitmap_.reset();
        run_.reset();
        options::unloadHtmlHelp();
        if (socketsStarted_) WSACleanup();
    }
    traceFile_.reset();
    return WinApp::ExitInstance();
}

} // namespace lumox::app
