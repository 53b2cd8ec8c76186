#include "shell/mainframe/main_frame.h"

#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "hostlib/system/copy_data_block.h"

#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/exit_key_test.h"
#include "shell/mainframe/layout/control_settings.h"
#include "shell/mainframe/layout/keep_ratio.h"
#include "shell/mainframe/layout/mask_transform.h"
#include "shell/mainframe/layout/window_placement.h"
#include "shell/mainframe/layout/window_styles.h"
#include "shell/mainframe/movie_size.h"
#include "shell/mainframe/open_dialog.h"
#include "shell/mainframe/print_dialog_hook.h"
#include "shell/mainframe/transparent_renderer.h"
#include "shell/mainframe/window_mask.h"

#include "shell/mainframe/layout/projector.h"

#include <cstring>
#include <utility>

namespace lumox::mainframe {
namespace {

constexpr char kControlFailedText[] = "Failed to load the Adobe Flash Player!";

// Shapes 1 and 3 use the control's transparent mode; shape 2 is the mask handled in applyShape.
bool transparentShape(std::uint32_t windowShape) { return windowShape == 1 || windowShape == 3; }

Size clientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

} // namespace

// Members are initialised in the order they are declared, not the order written here. The
// control's initialiser reads context.settings, so it has to run before context is moved into
// context_.
CMainFrame::CMainFrame(FrameContext context)
    : control(*context.settings, self_), context_(std::move(context)) {
    setQuitsOnDestroy(true);
    installHandlers();
}

// The control goes before the window that is its parent.
CMainFrame::~CMainFrame() {
    releaseControl();
    destroy();
}

bool CMainFrame::createMainFrame(HWND owner) {
    icon_.reset(static_cast<HICON>(LoadImageW(context_.resources, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 16, 16, 0)));
    ClassSpec spec;
    spec.name = kFrameClassName;
    spec.icon = icon_.get();
    spec.smallIcon = icon_.get();
    spec.background = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (!registerClass(spec)) return false;

    const auto& s = settings();
    // The bits cleared by computeStyles cover all of WS_OVERLAPPEDWINDOW, so the creation style is
    // just the bits it sets. A single border with a system menu gives 0x00C00000 | 0x00080000 =
    // 0x00C80000.
    const StyleChange change = computeStyles(s.borderStyle, s.borderIcons);
    // Right and bottom are CW_USEDEFAULT plus an extent, so that right minus left is still 640 and
    // bottom minus top 480.
    const RECT defaultRect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT + 640, CW_USEDEFAULT + 480};
    if (!createFrame(kFrameClassName, L"", change.applyTo(WS_OVERLAPPEDWINDOW), change.applyToEx(WS_EX_APPWINDOW),
                     defaultRect, owner))
        return false;
    if (context_.resources) loadAccelerators(context_.resources, kAcceleratorsId);
    return true;
}

bool CMainFrame::onCreated() {
    self_ = handle();
    control.customCursor = context_.customCursor;
    // A "_GetFlashPlayer" module may name the control file; otherwise, or when that file is
    // missing, the packaged control, then the registered one.
    if (const auto named = bridge_.runForText(u"_GetFlashPlayer")) flashPlayerFile = bridgeHost_.namedFlashPlayerFile(*named);
    if (flashPlayerFile.empty())
        flashPlayerFile = findFlashPlayerFile(context_.flashPlayer, context_.additionalFile, framework::CShockwaveFlash::kClassId);
    const RECT empty{0, 0, 0, 0};
    HRESULT hr = control.create(handle(), empty, flashPlayerFile);
    if (FAILED(hr) && !flashPlayerFile.empty()) {
        flashPlayerFile.clear();
        hr = control.create(handle(), empty);
    }
    if (FAILED(hr)) {
        // The start-up module still runs; it may end the application without the message.
        const bool showMessage =
            context_.runStartupAfterFailedControl ? context_.runStartupAfterFailedControl() : runStartupModule();
        if (showMessage) MessageBoxA(nullptr, kControlFailedText, nullptr, MB_OK | MB_ICONERROR);
        return false;
    }
    control.attachHandlers();
    control.beforeContextMenu = context_.contextMenuOpening;
    control.onFSCommand = [this](const std::wstring& command, const std::wstring& argument) {
        bridge_.dispatchCommand(std::u16string(command.begin(), command.end()),
                                std::u16string(argument.begin(), argument.end()));
    };
    control.onFlashCall = [this](const std::wstring& request) {
        const std::u16string answer = bridge_.handleFlashCall(std::u16string(request.begin(), request.end()));
        if (control.exists()) control.SetReturnValue(std::wstring(answer.begin(), answer.end()));
    };
    if (transparentShape(settings().windowShape)) SendMessageW(control.handle(), kMessageTransparentMode, 1, 0);
    if (control.module()) PrintDialogHook::install(control.module());

    systemMenuBase = GetMenuItemCount(GetSystemMenu(handle(), FALSE));
    setView(&control);
    setActiveControl(&control);
    recalcLayout();
    control.focus();
    const auto version = control.FlashVersion();
    flashAtLeast8 = version.ok() && ((static_cast<unsigned long>(version.value) >> 16) & 0xFFFF) > 7;
    return true;
}

void CMainFrame::installHandlers() {
    on(WM_SIZE, [this](WPARAM, LPARAM) {
        recalcLayout(); // the control covers the whole client area
        return LRESULT(0);
    });
    on(kMessageScaleMode, [this](WPARAM, LPARAM lParam) {
        if (auto mode = controlScaleMode(static_cast<std::uint32_t>(lParam)); mode && control.exists())
            control.put_ScaleMode(*mode);
        return LRESULT(0);
    });
    on(kMessageBackgroundColour, [this](WPARAM, LPARAM) {
        if ((settings().miscFlags & 0x1) && control.exists())
            control.put_BackgroundColor(static_cast<long>(exchangeRedAndBlue(settings().backgroundColour)));
        return LRESULT(0);
    });
    on(kMessageReapplyShape, [this](WPARAM, LPARAM) {
        applyShape(settings());
        return LRESULT(0);
    });
    on(WM_CLOSE, [this](WPARAM, LPARAM) {
        close();
        return LRESULT(0);
    });
    on(kMessageClose, [this](WPARAM, LPARAM) {
        close();
        return LRESULT(0);
    });
    on(WM_TIMER, [this](WPARAM wParam, LPARAM) {
        if (wParam != kRetryCloseTimer) return Default();
        KillTimer(handle(), kRetryCloseTimer);
        if (closePending) close();
        return LRESULT(0);
    });
    on(WM_COPYDATA, [this](WPARAM, LPARAM lParam) {
        return onCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    });
    on(WM_ENDSESSION, [this](WPARAM wParam, LPARAM) {
        if (!wParam) return LRESULT(0);
        releaseControl();
        bridge_.dispatchCommand(u"Lumox_Quit", u"");
        if (context_.onClosing) context_.onClosing();
        // The system ends the process once this returns: the exit clean-up runs now.
        if (context_.onSessionEnd) context_.onSessionEnd();
        return LRESULT(0);
    });
    on(WM_ENTERSIZEMOVE, [this](WPARAM, LPARAM) {
        GetWindowRect(handle(), &sizingStart);
        return Default();
    });
    on(WM_EXITSIZEMOVE, [this](WPARAM, LPARAM) {
        onExitSizeMove();
        return Default();
    });
    for (UINT keyUp : {WM_KEYUP, WM_SYSKEYUP})
        on(keyUp, [this](WPARAM wParam, LPARAM) {
            testExitKey(settings(), static_cast<unsigned>(wParam));
            return Default();
        });
    on(WM_ACTIVATE, [this](WPARAM wParam, LPARAM) {
        const LRESULT result = Default();
        if (LOWORD(wParam) != WA_INACTIVE && control.exists()) control.focus();
        return result;
    });
    on(WM_ACTIVATEAPP, [this](WPARAM wParam, LPARAM) {
        const LRESULT result = Default();
        if (wParam && control.exists()) control.focus();
        return result;
    });
    on(WM_ENTERMENULOOP, [this](WPARAM, LPARAM) {
        inMenuLoop = true;
        return Default();
    });
    on(WM_EXITMENULOOP, [this](WPARAM, LPARAM) {
        inMenuLoop = false;
        return Default();
    });
    on(WM_SYSCOMMAND, [this](WPARAM wParam, LPARAM) {
        if ((wParam & 0xFFF0) == SC_SCREENSAVE && (settings().systemLocks & 0x100)) return LRESULT(0);
        const auto command = static_cast<UINT>(wParam);
        if (FlashHost::isSystemMenuPlayerCommand(command)) {
            if (control.exists()) SendMessageW(control.handle(), WM_COMMAND, command, 0);
            return LRESULT(0);
        }
        if (context_.systemCommand && context_.systemCommand(command)) return LRESULT(0);
        return Default();
    });
    on(WM_COMMAND, [this](WPARAM wParam, LPARAM lParam) {
        if (LOWORD(wParam) == kCommandFileOpen && noPackagedMovie) {
            openMovie();
            return LRESULT(0);
        }
        // Menus and accelerators (no control's notification): a script menu's command runs its
        // handler as a script call, so a close request waits for it.
        if (lParam == 0 && context_.menuCommand && context_.menuCommand(LOWORD(wParam))) return LRESULT(0);
        return Default();
    });
    on(WM_INITMENUPOPUP, [this](WPARAM wParam, LPARAM lParam) {
        if (!HIWORD(lParam) && context_.menuPopupOpening) context_.menuPopupOpening(reinterpret_cast<HMENU>(wParam));
        return Default();
    });
}

bool CMainFrame::PreTranslateMessage(MSG& message) {
    if (context_.menuAccelerators && context_.menuAccelerators(handle(), message)) return true;
    return FrameWindow::PreTranslateMessage(message);
}

void CMainFrame::close() {
    if (inMenuLoop) {
        // A menu is open: its loop runs inside the window procedure that opened it, perhaps the
        // control's, and releasing the control now would free its code under that loop. End the
        // menu and try again shortly.
        EndMenu();
        closePending = true;
        SetTimer(handle(), kRetryCloseTimer, kRetryCloseMilliseconds, nullptr);
        return;
    }
    if (bridge_.callDepth() > 0) {
        // A script is running, perhaps inside a message box or dialog: end that, and try again
        // shortly. A timer rather than a posted message, so that a script that pumps messages
        // does not make the retries spin.
        HWND active = GetActiveWindow();
        if (active != nullptr && active != handle()) PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
        closePending = true;
        SetTimer(handle(), kRetryCloseTimer, kRetryCloseMilliseconds, nullptr);
        return;
    }
    closePending = false;
    KillTimer(handle(), kRetryCloseTimer);
    bridge_.dispatchCommand(u"Lumox_Quit", u"");
    if (context_.onClosing) context_.onClosing();
    releaseControl();
    DestroyWindow(handle());
}

// Returns false just when the module's last result is the boolean false; other results, or no
// script context, give true. onCreated uses this to let the module suppress the error message.
bool CMainFrame::runStartupModule() {
    bridge_.dispatchCommand(u"Lumox_Run", u"Initialize");
    const ScriptContext* script = bridge_.context();
    if (script == nullptr) return true;
    const Value& last = script->engine->lastResult;
    return !(last.tag == TAG_BOOLEAN && last.as.boolean == 0);
}

bool CMainFrame::runQueuedModule() {
    if (auto name = bridge_.takeQueuedModule()) bridge_.dispatchCommand(u"Lumox_Run", *name);
    // One module runs per call. The queue is checked after the run, so a module queued by that
    // script is reported too, and the caller knows to call again.
    return bridge_.hasQueuedModules();
}

LRESULT CMainFrame::onCopyData(const COPYDATASTRUCT* data) {
    if (bridge_.context() == nullptr) return 0;
    if (data == nullptr) return -1;
    const auto call = system::parseCopyDataBlock(data->lpData, data->cbData);
    if (!call) return -1;
    const auto result = bridge_.callFromProgram(call->function, call->arguments);
    if (!result) return 0;
    const std::string text = system::channelText(*result);
    // The sender's channel: written only through a full-size view of a mapping that exists.
    if (HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, call->channel.c_str())) {
        if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, system::kChannelSize)) {
            std::memcpy(static_cast<char*>(view) + system::kChannelTextOffset, text.c_str(), text.size() + 1);
            UnmapViewOfFile(view);
        }
        CloseHandle(mapping);
    }
    return static_cast<LRESULT>(text.size());
}

void CMainFrame::releaseControl() {
    PrintDialogHook::remove();
    // The end of session releases the control before the script context's end: the drop
    // target goes with the window it was registered for.
    if (control.revokeDropTarget) std::exchange(control.revokeDropTarget, nullptr)();
    control.renderer.reset();
    control.destroyControl();
}

void CMainFrame::applyStyles(const package::SettingsRecord& s) {
    const StyleChange change = computeStyles(s.borderStyle, s.borderIcons);
    // The taskbar picks up a changed extended style when a window is hidden and shown again. The
    // frame stays hidden on return; applySizeAndPosition shows it.
    ShowWindow(handle(), SW_HIDE);
    const auto style = static_cast<std::uint32_t>(GetWindowLongPtrW(handle(), GWL_STYLE));
    const auto exStyle = static_cast<std::uint32_t>(GetWindowLongPtrW(handle(), GWL_EXSTYLE));
    SetWindowLongPtrW(handle(), GWL_STYLE, static_cast<LONG_PTR>(change.applyTo(style)));
    SetWindowLongPtrW(handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(change.applyToEx(exStyle)));
    // The system caches frame data, so new style bits take full effect only after a call with
    // SWP_FRAMECHANGED. The other flags leave size, position and order alone.
    SetWindowPos(handle(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextA(handle(), s.caption.c_str());
    SendMessageW(handle(), kMessageScaleMode, 0, static_cast<LPARAM>(s.scaleMode));
}

// Window minus client size serves as the border size in the computation, so new styles have to be
// applied before this is called.
void CMainFrame::applySizeAndPosition(const package::SettingsRecord& s, const std::string& moviePath) {
    RECT window{};
    GetWindowRect(handle(), &window);
    PlacementState state;
    state.screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    state.window = {window.left, window.top, window.right - window.left, window.bottom - window.top};
    state.client = clientSize(handle());
    // With no path, or one that names no existing file, the movie size stays 0 and a movie-sized
    // window keeps its current size.
    if (!moviePath.empty() && GetFileAttributesA(moviePath.c_str()) != INVALID_FILE_ATTRIBUTES)
        state.movie = {control.movieWidth, control.movieHeight};
    const Placement placement = computePlacement({s.windowSize, s.width, s.height, s.position, s.x, s.y}, state);
    if (placement.move)
        SetWindowPos(handle(), nullptr, placement.rect.x, placement.rect.y, placement.rect.width, placement.rect.height,
                     SWP_NOZORDER | SWP_NOACTIVATE | (placement.redraw ? 0 : SWP_NOREDRAW));
    // Runs even when the placement asks for no move, since the window may still be hidden.
    ShowWindow(handle(), placement.show == Placement::Show::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

void CMainFrame::applyShape(const package::SettingsRecord& s) {
    if (s.windowShape == 2) {
        RECT controlRect{}, window{};
        GetWindowRect(control.handle(), &controlRect);
        GetWindowRect(handle(), &window);
        const auto scaleMode = control.get_ScaleMode();
        // If the control does not report its scale mode, the mask is scaled as show-all.
        const MaskPlacement where{scaleMode.ok() ? static_cast<int>(scaleMode.value) : kShowAll,
                                  {control.movieWidth, control.movieHeight},
                                  clientSize(control.handle()),
                                  {controlRect.left - window.left, controlRect.top - window.top}};
        setWindowMask(handle(), context_.temporaryFolder + s.maskName + ".msk", where);
    } else {
        // A null region removes a mask left by an earlier shape.
        SetWindowRgn(handle(), nullptr, TRUE);
    }
    // Sent for every shape, so switching to a mask or a plain window also turns transparent mode
    // off.
    SendMessageW(control.handle(), kMessageTransparentMode, transparentShape(s.windowShape) ? 1 : 0, 0);
}

void CMainFrame::applyBehaviour(std::uint32_t behaviour, bool show) {
    if (behaviour & 0x10) ShowWindow(handle(), SW_MINIMIZE);
    // Bit 0x100 keeps the frame above ordinary windows; without it an earlier topmost state is
    // undone.
    SetWindowPos(handle(), (behaviour & 0x100) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_NOREDRAW));
}

void CMainFrame::applySizeAndShape(const package::SettingsRecord& s) {
    const auto movie = control.exists() ? control.get_Movie() : framework::CShockwaveFlash::Text{};
    applySizeAndPosition(s, movie.ok() ? ansiFromWide(movie.value) : std::string());
    applyShape(s);
}

void CMainFrame::replaceSmallIcon(HICON icon) {
    HICON shown = icon != nullptr ? icon : icon_.get();
    SetClassLongPtrW(handle(), GCLP_HICONSM, reinterpret_cast<LONG_PTR>(shown));
    SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(shown));
    scriptIcon_.reset(icon);
    // The caption shows a new icon only after a frame change.
    SetWindowPos(handle(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string CMainFrame::playableMovie(const std::string& path) {
    if (isUrl(path)) return path;
    // A projector's movie is copied out: the control and the header reader get a plain movie.
    const std::string copy = context_.temporaryFolder + "projector" + std::to_string(++projectorCopies_) + ".swf";
    return copyProjectorMovie(path, copy) == ProjectorCopy::Copied ? copy : path;
}

void CMainFrame::learnMovieSize(const std::string& path) {
    // A URL is not read for its header; its size stays 0, which placement and mask code treat as
    // unknown.
    const Size size = isUrl(path) ? Size{} : readMovieSize(path);
    control.movieWidth = size.width;
    control.movieHeight = size.height;
}

bool CMainFrame::loadMovie(const std::string& path) {
    if (!control.exists()) return false;
    control.put_Playing((settings().behaviour & 0x1) != 0);
    const std::string movie = path.empty() ? path : playableMovie(path);
    // On failure the previously learned movie size is kept and onMovieLoaded is not called.
    if (FAILED(control.put_Movie(wideFromAnsi(movie)))) return false;
    learnMovieSize(movie);
    // The callback gets the path as it was asked for, not that of the temporary copy.
    if (context_.onMovieLoaded) context_.onMovieLoaded(path);
    return true;
}

void CMainFrame::measureAspectRatio() {
    aspectRatio = mainframe::measureAspectRatio(clientSize(handle()));
}

void CMainFrame::onExitSizeMove() {
    // A ratio of 0 means there is none to keep.
    if (!settings().keepRatio || aspectRatio == 0) return;
    RECT window{};
    GetWindowRect(handle(), &window);
    const Size start{sizingStart.right - sizingStart.left, sizingStart.bottom - sizingStart.top};
    const Size now{window.right - window.left, window.bottom - window.top};
    const auto size = keepAspectRatio(start, now, clientSize(handle()), aspectRatio);
    if (!size) return;
    SetWindowPos(handle(), nullptr, 0, 0, size->width, size->height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Repaints the frame and the control at once instead of waiting for the next paint messages.
    RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CMainFrame::openMovie() {
    OpenDialog dialog(context_.resources);
    if (dialog.doModal(handle()) != IDOK || dialog.location.empty()) return;
    if (!loadMovie(dialog.location)) return;
    // The order matters: loadMovie records the movie size, the frame is sized from it, and the
    // ratio is then measured from the new client area. A URL is passed as an empty path because it
    // has no file to check.
    applySizeAndPosition(settings(), isUrl(dialog.location) ? std::string() : dialog.location);
    measureAspectRatio();
}

} // namespace lumox::mainframe
