/*
 * Loads a movie file into the player, drives it with a clock, and passes what the player reports
 * on to the host as logged events. A tick runs the player, which calls back into the event methods
 * here; a host handler may then call the control again before the event returns. For this reason
 * ticks do not nest, answers to FlashCall are kept on a stack, and a reference is held around
 * events, ticks, click activation and menu commands. Painting only reads state, so a change
 * becomes visible by invalidating the window.
 */
#include "standin/ocx/control.h"

#include "shell/swf/swf_movie.h"
#include "standin/ocx/identifiers.h"
#include "standin/ocx/log_file.h"
#include "standin/ocx/module.h"
#include "standin/ocx/text.h"

namespace lumox::standin {

namespace {

// 64 MiB, or 67,108,864 bytes; a file of exactly this size is still read.
constexpr DWORD kLargestMovie = 64 * 1024 * 1024;

// Compares only the first bytes of the text, as many as the prefix has. The size test comes first
// so that the count never exceeds the text.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t length = std::char_traits<char>::length(prefix);
    return text.size() >= length && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(),
                                                   static_cast<int>(length), prefix, -1) == CSTR_EQUAL;
}

// The movie property takes a path or a file: URL ("file:///C:/m.swf", "file://server/m.swf");
// other URLs are not fetched.
std::wstring MoviePath(const std::string& movie) {
    std::string path = movie;
    if (StartsWithNoCase(path, "file:///"))
        path.erase(0, 8);
    else if (StartsWithNoCase(path, "file://"))
        path.replace(0, 7, "\\\\");
    else
        return WideFromUtf8(path);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return WideFromUtf8(path);
}

// The whole file, or an error text.
bool ReadWholeFile(const std::wstring& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    // Sharing for writing lets the open succeed while another program has the file open for
    // writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot open the file (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    bool ok = false;
    // INVALID_FILE_SIZE is also a possible low half of a real size, so only the last error tells a
    // failure from a huge file. A high half other than 0 means 4 GiB or more.
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        error = "cannot read the file's size";
    } else if (high != 0 || size > kLargestMovie) {
        error = "the file is larger than the stand-in reads";
    } else {
        // The buffer is allocated only after the limit check. A read shorter than the size, as
        // when the file shrinks meanwhile, counts as a failure.
        bytes.resize(size);
        DWORD read = 0;
        ok = ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
        if (!ok)
            error = "cannot read the file";
    }
    CloseHandle(file);
    return ok;
}

} // namespace

// The reference count starts at 1, so the creator owns the first reference and must release it.
// The stored defaults are keyed by dispatch id; 105 and 141 are the two that the quality menu
// commands change later.
StandinControl::StandinControl() {
    ObjectCreated();
    const std::pair<DISPID, DispatchValue> defaults[] = {
        {102, DispatchValue::Text("")},      {105, DispatchValue::Number(1)},        {120, DispatchValue::Number(0)},
        {121, DispatchValue::Number(0)},     {133, DispatchValue::Text("Window")},   {134, DispatchValue::Text("")},
        {135, DispatchValue::Flag(true)},    {136, DispatchValue::Text("")},         {137, DispatchValue::Text("ShowAll")},
        {138, DispatchValue::Flag(false)},   {139, DispatchValue::Flag(false)},      {140, DispatchValue::Text("")},
        {141, DispatchValue::Text("High")},  {159, DispatchValue::Text("")},         {170, DispatchValue::Text("")},
    };
    for (const auto& [id, value] : defaults)
        stored_[id] = value;
}

// The clock stops first so that no tick reaches a control being torn down. DestroyWindow sends
// WM_DESTROY before it returns, so it runs here while the members are still alive. The interface
// pointers may be null, and those that are set each own one reference.
StandinControl::~StandinControl() {
    clock_.stop();
    if (window_)
        DestroyWindow(window_);
    for (IUnknown* held : std::initializer_list<IUnknown*>{uiWindow_, frame_, inPlaceSite_, clientSite_, adviseHolder_, viewSink_})
        if (held)
            held->Release();
    ObjectDestroyed();
}

// Each base class has its own pointer inside the object, so every interface needs its own cast.
// IUnknown is answered through IDispatch each time, because COM compares IUnknown pointers to tell
// whether two interfaces belong to the same object.
STDMETHODIMP StandinControl::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kControlInterface)
        *object = static_cast<IDispatch*>(this);
    else if (iid == IID_IOleObject)
        *object = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
        *object = static_cast<IOleInPlaceObject*>(this);
    else if (iid == IID_IOleInPlaceActiveObject)
        *object = static_cast<IOleInPlaceActiveObject*>(this);
    else if (iid == IID_IViewObject || iid == IID_IViewObject2)
        *object = static_cast<IViewObject2*>(this);
    else if (iid == IID_IOleControl)
        *object = static_cast<IOleControl*>(this);
    else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
        *object = static_cast<IProvideClassInfo2*>(this);
    else if (iid == IID_IPersist || iid == IID_IPersistStreamInit)
        *object = static_cast<IPersistStreamInit*>(this);
    else if (iid == IID_IPersistPropertyBag)
        *object = static_cast<IPersistPropertyBag*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) StandinControl::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) StandinControl::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    // The count is returned from the local copy, since the member is gone after the delete.
    return left;
}

// ---- Events of the movie ----

void StandinControl::fsCommand(const std::string& command, const std::string& argument) {
    // Logged before the event fires, so lines caused by the handler come after this one.
    WriteLog({"FSCommand", command, argument});
    AddRef(); // a handler may release the control
    events_.fire(kEventFsCommand, {WideFromUtf8(command), WideFromUtf8(argument)});
    Release();
}

std::string StandinControl::fireFlashCall(const std::string& request) {
    AddRef(); // a handler may release the control
    // A handler may cause another FlashCall before this one returns. Each call pushes its own
    // empty slot and pops it at the end, so after the event the last slot is this call's again,
    // and a nested answer cannot replace the outer one.
    returnValues_.emplace_back();
    events_.fire(kEventFlashCall, {WideFromUtf8(request)});
    std::string answer = returnValues_.back().value_or("");
    returnValues_.pop_back();
    Release();
    return answer;
}

std::string StandinControl::flashCall(const std::string& request) {
    WriteLog({"FlashCall", request});
    std::string answer = fireFlashCall(request);
    // Written after the handler returns, so the lines of a nested call stand between this call's
    // FlashCall and Return lines.
    WriteLog({"Return", answer});
    return answer;
}

// A benchmark's loop: no log line per call (nor per SetReturnValue), and the performance counter
// around the calls only.
MovieEvents::TimedCalls StandinControl::flashCalls(const std::string& request, std::uint32_t count) {
    TimedCalls timed;
    LARGE_INTEGER frequency{}, start{}, end{};
    QueryPerformanceFrequency(&frequency);
    // Set before the first counter reading and cleared after the last, so switching the log off
    // and on is not timed.
    unloggedCalls_ = true;
    QueryPerformanceCounter(&start);
    for (std::uint32_t i = 0; i < count; ++i)
        timed.lastAnswer = fireFlashCall(request);
    QueryPerformanceCounter(&end);
    unloggedCalls_ = false;
    // Counter ticks become milliseconds: 30,000 ticks at 10,000,000 per second give 3.0. With a
    // count of 0 the loop is skipped and the last answer stays as constructed.
    if (frequency.QuadPart > 0)
        timed.milliseconds = static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 /
                             static_cast<double>(frequency.QuadPart);
    return timed;
}

void StandinControl::log(const std::vector<std::string>& fields) { WriteLog(fields); }

void StandinControl::modal(const std::string& text) {
    AddRef(); // the message box's loop may run a handler that releases the control
    MessageBoxW(window_, WideFromUtf8(text).c_str(), L"Stand-in", MB_OK);
    WriteLog({"ModalClosed", text});
    Release();
}

void StandinControl::frameEntered() {
    // Only marks the window for a later WM_PAINT. No erase is asked for, since paint fills the
    // whole area itself.
    if (window_)
        InvalidateRect(window_, nullptr, FALSE);
}

// ---- The movie ----

void StandinControl::loadMovie(const std::string& movie) {
    // The old movie goes first, so a failed load leaves none loaded. An empty name just unloads,
    // without an Error line. Failures go to the log only; the caller gets no result.
    clock_.stop();
    player_.unload();
    if (!movie.empty()) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (ReadWholeFile(MoviePath(movie), bytes, error)) {
            swf::MovieResult read = swf::ReadMovie(bytes);
            if (read.movie) {
                // The flag is read before the movie is moved into the player. A truncated movie is
                // logged but still played.
                if (read.movie->truncated)
                    WriteLog({"Error", "movie " + movie + " is truncated; playing what is there"});
                player_.load(std::move(*read.movie));
                clock_.start(10); // the first frame is entered soon, the others at the movie's rate
            } else {
                error = read.error;
            }
        }
        if (!error.empty())
            WriteLog({"Error", "cannot load movie " + movie + ": " + error});
    }
    // Done on failure too, so that the old movie's picture does not stay on screen.
    if (window_)
        InvalidateRect(window_, nullptr, FALSE);
}

// A handler that shows a modal dialog pumps our timer messages: those ticks are dropped, so the
// timeline does not run on underneath an event that has not returned.
void StandinControl::tick(std::uint64_t now) {
    if (ticking_)
        return;
    ticking_ = true;
    // A handler run by the player may drop the host's last reference, and the members are still
    // used after the player returns.
    AddRef();
    player_.tick(now);
    ticking_ = false;
    const UINT interval = player_.frameIntervalMs();
    // After a load the clock runs at 10 ms, and the first tick changes it to the movie's interval.
    // With 83 ms, for example, it is restarted once, and later ticks find it equal and leave it
    // alone. A handler may have unloaded the movie, hence the test, and a clock whose interval is
    // 0 is not started here.
    if (player_.loaded() && clock_.interval() != 0 && clock_.interval() != interval)
        clock_.start(interval);
    Release();
}

// The scenario's colour wins over one written by the host, which wins over the movie's own; white
// is the last resort. A written 0, black, still counts because the optional is tested and not its
// value.
COLORREF StandinControl::backgroundColour() const {
    std::uint32_t rgb = 0xFFFFFF;
    if (const auto scenario = player_.scenarioBackground())
        rgb = *scenario;
    else if (writtenBackground_)
        rgb = static_cast<std::uint32_t>(*writtenBackground_);
    else if (player_.movie() && player_.movie()->backgroundRgb)
        rgb = *player_.movie()->backgroundRgb;
    // The sources hold 0xRRGGBB while a COLORREF has red in its low byte, so 0xCC3300 becomes
    // 0x0033CC.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The order matters: the background covers everything, the shapes go over it, and the frame mark
// comes last so that no shape hides it.
void StandinControl::paint(HDC dc, const RECT& rect) const {
    HBRUSH brush = CreateSolidBrush(backgroundColour());
    if (brush) {
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    paintShapes(dc, rect);
    paintFrameMark(dc, rect);
}

// ---- The child window ----

LRESULT StandinControl::onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (logWindowMessage(window, message, wParam, lParam))
        return 0;
    switch (message) {
    // Tells Windows that the background is already erased. WM_PAINT fills the whole client area,
    // and erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(window, &ps)) {
            RECT client;
            // The whole client area is used, not just the part to be updated, because shapes and
            // frame mark are placed relative to the full rectangle.
            GetClientRect(window, &client);
            paint(dc, client);
            EndPaint(window, &ps);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // Without a client site there is nothing to activate in. The message still goes on to the
        // default handling afterwards.
        if (!uiActive_ && clientSite_) {
            AddRef();
            activate(clientSite_, nullptr, nullptr, true); // a click makes the control the active one
            Release();
        }
        break;
    case WM_COMMAND:
        // Both values are 0 only for a menu choice; accelerators set the high word to 1 and child
        // controls pass their window handle.
        if (HIWORD(wParam) == 0 && lParam == 0) {
            AddRef();
            onCommand(LOWORD(wParam));
            Release();
            return 0;
        }
        break;
    case WM_DESTROY:
        // Clearing the handle keeps the destructor from destroying the window a second time and
        // makes later invalidations skip it.
        if (window == window_)
            window_ = nullptr;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The context-menu commands of the player's menu.
void StandinControl::onCommand(UINT id) {
    // Written before the switch, so ids that do nothing here are logged as well.
    WriteLog({"Call", "Command", std::to_string(id)});
    switch (id) {
    case 20025: player_.rewind(); break;
    case 20039: player_.setPlaying(!player_.playing()); break;
    case 20040: player_.forward(); break;
    case 20041: player_.back(); break;
    case 20043: player_.setLoop(!player_.loop()); break;
    // Both properties change together so that a host reading either one sees the same quality.
    case 20035: stored_[105] = DispatchValue::Number(0); stored_[141] = DispatchValue::Text("Low"); break;
    case 20036: stored_[141] = DispatchValue::Text("Medium"); break; // Quality has no medium
    case 20037: stored_[105] = DispatchValue::Number(1); stored_[141] = DispatchValue::Text("High"); break;
    default: break; // zoom and About: nothing to show in a stand-in
    }
}

} // namespace lumox::standin
