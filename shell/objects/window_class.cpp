#include "shell/objects/window_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "shell/objects/fly_path.h"
#include "shell/objects/shell_services.h"
#include "shell/objects/window_entry.h"
#include "shell/mainframe/main_frame.h"

#include <array>
#include <cstring>
#include <vector>

namespace lumox::objects {
namespace {

const ClassDefinition& WindowDefinition();

WindowObject& Object(PropertyCall& c) { return c.self<WindowObject>(); }

// The object's window while it exists; null on the class object and for dead windows.
HWND Live(const WindowObject* object) {
    if (object == nullptr || object->entry == nullptr || !object->entry->live()) return nullptr;
    return IsWindow(object->entry->handle) ? object->entry->handle : nullptr;
}
HWND Live(MethodCall& c) { return Live(static_cast<WindowObject*>(c.instance)); }
HWND Live(PropertyCall& c) { return Live(static_cast<WindowObject*>(c.instance)); }

bool IsLive(void* instance) { return Live(static_cast<WindowObject*>(instance)) != nullptr; }

// The parent of a child window; null for top-level windows.
HWND ParentOf(HWND window) {
    HWND parent = GetAncestor(window, GA_PARENT);
    return parent == GetDesktopWindow() ? nullptr : parent;
}

// The window rectangle in its parent's client coordinates (screen coordinates at the top level).
RECT ParentRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    if (HWND parent = ParentOf(window)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// --- properties ---

void Caption(PropertyCall& c) {
    HWND window = Live(c);
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 2);
    GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    c.cell = StringFromAnsi(c.engine, text.data());
}
void SetCaption(PropertyCall& c) {
    HWND window = Live(c);
    const std::string text = StringToAnsi(ToString(c.engine, c.cell));
    if (IsWindow(window)) SetWindowTextA(window, text.c_str());
}

enum Edge { kLeft, kTop, kWidth, kHeight };

template <Edge E>
void Geometry(PropertyCall& c) {
    const RECT r = ParentRect(Live(c));
    const LONG values[] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    c.cell = Value::Integer(values[E]);
}
template <Edge E>
void SetGeometry(PropertyCall& c) {
    if (c.cell.tag != TAG_INTEGER) return;
    HWND window = Live(c);
    const RECT r = ParentRect(window);
    LONG values[] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    values[E] = static_cast<LONG>(c.cell.as.integer);
    SetWindowPos(window, nullptr, values[kLeft], values[kTop], values[kWidth], values[kHeight],
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Parent(PropertyCall& c) {
    HWND parent = ParentOf(Live(c));
    c.cell = parent != nullptr ? WindowValue(c.engine, parent) : EmptyWindowValue(c.engine);
    if (c.cell.tag == TAG_NULL) c.cell = EmptyWindowValue(c.engine);
}
void SetParentWindow(PropertyCall& c) {
    if (InstanceOf(c.cell, WindowDefinition()) == nullptr) return;
    SetParent(Live(c), WindowHandleOf(c.cell));
}

void Handle(PropertyCall& c) {
    c.cell = Value::Integer(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(Live(c))));
}

void ClassName(PropertyCall& c) {
    char name[257] = {};
    GetClassNameA(Live(c), name, sizeof name);
    c.cell = StringFromAnsi(c.engine, name);
}

void Visible(PropertyCall& c) { c.cell = Value::Boolean(IsWindowVisible(Live(c)) != FALSE); }
void Enable(PropertyCall& c) { c.cell = Value::Boolean(IsWindowEnabled(Live(c)) != FALSE); }
void SetEnable(PropertyCall& c) {
    if (c.cell.tag == TAG_BOOLEAN) EnableWindow(Live(c), c.cell.as.boolean != 0);
    else if (c.cell.tag == TAG_INTEGER) EnableWindow(Live(c), c.cell.as.integer != 0);
}

void WindowState(PropertyCall& c) {
    HWND window = Live(c);
    const char* state = IsIconic(window) ? "minimized" : IsZoomed(window) ? "maximized" : "normal";
    c.cell = StringFromAnsi(c.engine, state);
}
void SetWindowState(PropertyCall& c) {
    HWND window = Live(c);
    if (c.cell.tag == TAG_INTEGER) {
        if (c.cell.as.integer != 0) ShowWindow(window, static_cast<int>(c.cell.as.integer));
        return;
    }
    if (c.cell.tag != TAG_STRING) return;
    const std::string state = StringToAnsi(c.cell);
    if (_stricmp(state.c_str(), "normal") == 0) ShowWindow(window, SW_SHOWNORMAL);
    else if (_stricmp(state.c_str(), "maximized") == 0) ShowWindow(window, SW_SHOWMAXIMIZED);
    else if (_stricmp(state.c_str(), "minimized") == 0) ShowWindow(window, SW_MINIMIZE);
}

void ClientRect(PropertyCall& c) {
    RECT rect{};
    GetClientRect(Live(c), &rect);
    ScriptObject* object = NewObject(c.engine);
    c.cell = Value::Object(object);
    ObjectPut(c.engine, object, Intern(c.engine, "left"), Value::Integer(rect.left));
    ObjectPut(c.engine, object, Intern(c.engine, "top"), Value::Integer(rect.top));
    ObjectPut(c.engine, object, Intern(c.engine, "width"), Value::Integer(rect.right - rect.left));
    ObjectPut(c.engine, object, Intern(c.engine, "height"), Value::Integer(rect.bottom - rect.top));
}

template <WindowHandler H>
void Handler(PropertyCall& c) {
    const Value& handler = Object(c).entry->handlers[H];
    c.cell = handler.tag == TAG_FUNCTION ? handler : Value::Null();
}
template <WindowHandler H>
void SetHandler(PropertyCall& c) { SetWindowHandler(Object(c).entry, H, c.cell); }

// --- methods ---

void Show(MethodCall& c) {
    if (HWND window = Live(c)) ShowWindow(window, SW_SHOW);
}
void Hide(MethodCall& c) {
    if (HWND window = Live(c)) ShowWindow(window, SW_HIDE);
}
void Close(MethodCall& c) {
    if (HWND window = Live(c)) SendNotifyMessageW(window, WM_CLOSE, 0, 0);
}

Value WindowArray(Engine& engine, const std::vector<HWND>& windows) {
    ArrayRecord* array = NewArray(engine);
    const Value result = Value::Array(array);
    std::int64_t index = 0;
    for (HWND window : windows) {
        const Value object = WindowValue(engine, window);
        if (object.tag == TAG_NATIVE) ArrayPut(engine, array, index++, object);
    }
    return result;
}

BOOL CALLBACK Collect(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

void GetChildren(MethodCall& c) {
    HWND window = Live(c);
    if (window == nullptr) return;
    std::vector<HWND> children;
    EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&children));
    c.result = WindowArray(c.engine, children);
}

void Find(MethodCall& c) {
    const auto className = c.arg(1) != nullptr && c.arg(1)->tag == TAG_STRING ? c.ansi(1) : std::nullopt;
    const auto title = c.arg(2) != nullptr && c.arg(2)->tag == TAG_STRING ? c.ansi(2) : std::nullopt;
    HWND found = FindWindowA(className ? className->c_str() : nullptr, title ? title->c_str() : nullptr);
    c.result = found != nullptr ? WindowValue(c.engine, found) : Value::Null();
    if (c.result.tag != TAG_NATIVE) c.result = EmptyWindowValue(c.engine);
}

void BringToTop(MethodCall& c) {
    if (HWND window = Live(c)) SetForegroundWindow(window);
}

template <int Index>
void ModifyStyle(MethodCall& c) {
    HWND window = Live(c);
    if (window == nullptr) return;
    const auto remove = static_cast<LONG_PTR>(c.integer(1).value_or(0));
    const auto add = static_cast<LONG_PTR>(c.integer(2).value_or(0));
    const LONG_PTR style = GetWindowLongPtrW(window, Index);
    SetWindowLongPtrW(window, Index, (style & ~remove) | add);
}

void Move(MethodCall& c) {
    HWND window = Live(c);
    if (window == nullptr) return;
    const RECT r = ParentRect(window);
    const auto edge = [&](std::int64_t i, LONG current) {
        return static_cast<LONG>(c.integer(i).value_or(current));
    };
    const LONG left = edge(1, r.left), top = edge(2, r.top), right = edge(3, r.right), bottom = edge(4, r.bottom);
    MoveWindow(window, left, top, right - left, bottom - top, TRUE);
}

void Create(MethodCall& c) {
    c.result = Value::Null();
    const auto className = c.ansi(1);
    mainframe::CMainFrame* frame = CurrentFrame();
    if (!className || frame == nullptr) return;
    HWND window = CreateWindowExA(0, className->c_str(), "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, frame->handle(),
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window != nullptr) c.result = WindowValue(c.engine, window);
}

struct TitleSearch {
    std::string title;
    std::vector<HWND> found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<TitleSearch*>(data);
    if (search.title.empty()) {
        search.found.push_back(window);
        return TRUE;
    }
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    if (_stricmp(text, search.title.c_str()) == 0) search.found.push_back(window);
    return TRUE;
}

void GetWindowsByName(MethodCall& c) {
    TitleSearch search;
    if (c.arg(1) != nullptr) search.title = StringToAnsi(ToString(c.engine, *c.arg(1)));
    EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
    c.result = WindowArray(c.engine, search.found);
}

void Animate(MethodCall& c) {
    c.result = Value::Boolean(false);
    HWND window = Live(c);
    const auto time = c.integer(1), flags = c.integer(2);
    if (window == nullptr || !time || !flags) return;
    c.result = Value::Boolean(AnimateWindow(window, static_cast<DWORD>(*time), static_cast<DWORD>(*flags)) != FALSE);
}

void Redraw(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

void Update(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (HWND window = Live(c)) c.result = Value::Boolean(RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN) != FALSE);
}

void PlaceAt(HWND window, SlidePoint point) {
    SetWindowPos(window, nullptr, static_cast<int>(point.x), static_cast<int>(point.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The slide blocks the message loop while it runs, as a sequence of placed and redrawn steps.
void Slide(HWND window, SlidePoint from, SlidePoint to, std::int64_t delay) {
    if (from == to) return;
    PlaceAt(window, from);
    Redraw(window);
    for (const SlidePoint& step : SlideSteps(from, to)) {
        if (!IsWindow(window)) return;  // a handler of a move may destroy it
        Sleep(static_cast<DWORD>(delay));
        PlaceAt(window, step);
        Redraw(window);
    }
}

void Fly(MethodCall& c) {
    HWND window = Live(c);
    if (window == nullptr) return;
    const FlyRequest request = ClampFly(c.integer(1), c.integer(2), c.boolean(3), c.integer(4));
    RECT area{}, rect{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(window, &rect);
    const FlyEnds ends = FlyEndpoints(request, rect.right - rect.left, rect.bottom - rect.top,
                                      {area.left, area.top, area.right, area.bottom});
    Slide(window, ends.from, ends.to, request.delay);
}

void Fly2(MethodCall& c) {
    HWND window = Live(c);
    const auto x0 = c.integer(1), y0 = c.integer(2), x1 = c.integer(3), y1 = c.integer(4), delay = c.integer(5);
    if (window == nullptr || !x0 || !y0 || !x1 || !y1 || !delay) return;
    Slide(window, {*x0, *y0}, {*x1, *y1}, *delay < 0 ? 0 : *delay);
}

// Centres the window on its parent (a child) or owner, else on the work area.
void Center(MethodCall& c) {
    HWND window = Live(c);
    if (window == nullptr) return;
    RECT around{};
    HWND relative = ParentOf(window);
    if (relative == nullptr) relative = GetWindow(window, GW_OWNER);
    if (relative != nullptr && IsWindowVisible(relative)) {
        GetWindowRect(relative, &around);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT place{(around.left + around.right - (rect.right - rect.left)) / 2,
                (around.top + around.bottom - (rect.bottom - rect.top)) / 2};
    if (HWND parent = ParentOf(window)) ScreenToClient(parent, &place);
    SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- the class ---

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = Value::Null();
    const std::optional<std::int64_t> handle = IntegerArgument(args, 1);
    if (!handle) return;
    HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(*handle));
    WindowEntry* entry = AcquireWindowEntry(engine, window);
    if (entry == nullptr) return;
    auto* object = new WindowObject;
    AttachWindowObject(entry, object);
    WrapInstance(engine, result, cls, object);
    object->self = result;
}

void Destroy(NativeClass*, void* instance) {
    auto* object = static_cast<WindowObject*>(instance);
    if (object == nullptr) return;
    DetachWindowObject(object);
    delete object;
}

void Mark(Engine& engine, NativeClass*, void* instance) {
    if (instance != nullptr) MarkWindowHandlers(engine, static_cast<WindowObject*>(instance)->entry);
}

constexpr Receiver kBoth = Receiver::Both;

constexpr std::array kMembers{
    Property("caption", Caption, SetCaption),
    Property("left", Geometry<kLeft>, SetGeometry<kLeft>),
    Property("top", Geometry<kTop>, SetGeometry<kTop>),
    Property("width", Geometry<kWidth>, SetGeometry<kWidth>),
    Property("height", Geometry<kHeight>, SetGeometry<kHeight>),
    Property("parent", Parent, SetParentWindow),
    Getter("handle", Handle),
    Getter("className", ClassName),
    Getter("visible", Visible),
    Property("enable", Enable, SetEnable),
    Property("windowState", WindowState, SetWindowState),
    Getter("clientRect", ClientRect),
    Property("onQueryClose", Handler<kOnQueryClose>, SetHandler<kOnQueryClose>),
    Property("onClose", Handler<kOnClose>, SetHandler<kOnClose>),
    Property("onEnter", Handler<kOnEnter>, SetHandler<kOnEnter>),
    Property("onLeave", Handler<kOnLeave>, SetHandler<kOnLeave>),
    Property("onHover", Handler<kOnHover>, SetHandler<kOnHover>),
    Property("onSize", Handler<kOnSize>, SetHandler<kOnSize>),
    Property("onMove", Handler<kOnMove>, SetHandler<kOnMove>),
    Property("onExitSizeMove", Handler<kOnExitSizeMove>, SetHandler<kOnExitSizeMove>),
    Property("onEnterSizeMove", Handler<kOnEnterSizeMove>, SetHandler<kOnEnterSizeMove>),
    Property("onMoving", Handler<kOnMoving>, SetHandler<kOnMoving>),
    Property("onSizing", Handler<kOnSizing>, SetHandler<kOnSizing>),
    Property("onDeactivate", Handler<kOnDeactivate>, SetHandler<kOnDeactivate>),
    Property("onActivate", Handler<kOnActivate>, SetHandler<kOnActivate>),
    Property("onMessage", Handler<kOnMessage>, SetHandler<kOnMessage>),
    // Methods answer on dead windows too (doing nothing); find, create and getWindowsByName
    // also on the class object.
    Method("show", Show, kBoth),
    Method("hide", Hide, kBoth),
    Method("close", Close, kBoth),
    Method("getChildren", GetChildren, kBoth),
    Method("find", Find, kBoth),
    Method("bringToTop", BringToTop, kBoth),
    Method("modifyStyle", ModifyStyle<GWL_STYLE>, kBoth),
    Method("modifyStyleEx", ModifyStyle<GWL_EXSTYLE>, kBoth),
    Method("move", Move, kBoth),
    Method("create", Create, kBoth),
    Method("getWindowsByName", GetWindowsByName, kBoth),
    Method("animate", Animate, kBoth),
    Method("update", Update, kBoth),
    Method("fly", Fly, kBoth),
    Method("fly2", Fly2, kBoth),
    Method("center", Center, kBoth),
};

constexpr std::array<GlobalConstant, 9> kConstants{{
    {"$AW_HOR_POSITIVE", 0x1},
    {"$AW_HOR_NEGATIVE", 0x2},
    {"$AW_VER_POSITIVE", 0x4},
    {"$AW_VER_NEGATIVE", 0x8},
    {"$AW_CENTER", 0x10},
    {"$AW_HIDE", 0x10000},
    {"$AW_ACTIVATE", 0x20000},
    {"$AW_SLIDE", 0x40000},
    {"$AW_BLEND", 0x80000},
}};

constexpr ClassDefinition kWindow{
    .name = "Window",
    .text = "[object Window]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
    .mark = Mark,
    .constants = kConstants,
    .isLive = IsLive,
};

const ClassDefinition& WindowDefinition() { return kWindow; }

} // namespace

void RegisterWindowClass(Engine& engine) { BindClass(engine, kWindow); }

Value WindowValue(Engine& engine, HWND window) {
    NativeClass* cls = BoundClass(engine, kWindow);
    if (cls == nullptr) return Value::Null();
    const Value cells[2] = {Value::Integer(1), Value::Integer(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window)))};
    Value result = Value::Null();
    Construct(engine, cls, const_cast<Value*>(cells), result);
    return result;
}

Value EmptyWindowValue(Engine& engine) {
    auto* object = new WindowObject;
    const Value value = WrapNew(engine, kWindow, object);
    if (value.tag == TAG_NATIVE) object->self = value;
    return value;
}

HWND WindowHandleOf(const Value& value) { return Live(InstanceOf<WindowObject>(value, kWindow)); }

void SetContextMenuHandler(const Value& window, const Value& handler) {
    auto* object = InstanceOf<WindowObject>(window, kWindow);
    if (object == nullptr) return;
    if (handler.tag == TAG_FUNCTION) SetWindowHandler(object->entry, kContextMenuHandler, handler);
    else ClearWindowHandler(object->entry, kContextMenuHandler);
}

} // namespace lumox::objects
