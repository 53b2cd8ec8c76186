// No member raises a script error: failures give false or null. A Menu without a handle (a new
// one, or a borrowed one whose owner has gone) answers every member with false or null.
#include "hostlib/ui/menu_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/pins/pin.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "framework/window/frame_window.h"
#include "hostlib/player/player_host.h"
#include "hostlib/ui/menu_accelerators.h"
#include "hostlib/ui/menu_commands.h"
#include "hostlib/ui/menu_state.h"
#include "hostlib/ui/menu_tree.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace lumox {
namespace {

using ui::MenuClassState;
using ui::MenuObject;

constexpr wchar_t kPopupOwnerClass[] = L"LumoxMenuOwner";

extern const ClassDefinition kMenu;

MenuClassState& StateOf(NativeClass* cls) { return *static_cast<MenuClassState*>(ClassState(cls)); }

HWND MainFrame() {
    PlayerHost* host = CurrentPlayerHost();
    return host != nullptr ? host->mainFrame().handle() : nullptr;
}

// A position argument inside [0, limit]; none otherwise.
std::optional<UINT> Position(const MethodCall& c, std::int64_t i, int limit) {
    const auto position = c.integer(i);
    if (!position || *position < 0 || *position > limit) return std::nullopt;
    return static_cast<UINT>(*position);
}

// --- adding items ---

// What appendItem and insertItem add, read from the arguments from `first` on: a Menu and a
// caption make a sub-menu, a command name and a caption (and an icon file) a command item,
// anything else a separator.
struct ItemArguments {
    MenuObject* subMenu = nullptr;
    std::optional<std::string> name, caption;
    std::string iconFile;
};

ItemArguments ReadItem(const MethodCall& c, std::int64_t first) {
    ItemArguments item;
    const Value* head = c.arg(first);
    item.caption = c.ansi(first + 1);
    if (!item.caption) return item;
    if (head != nullptr) item.subMenu = InstanceOf<MenuObject>(*head, kMenu);
    if (item.subMenu == nullptr) item.name = c.ansi(first);
    item.iconFile = c.ansi(first + 2).value_or("");
    return item;
}

// A sub-menu is taken only from an object that owns its handle, and never into its own tree.
bool CanAdopt(const MenuObject& parent, const MenuObject& child) {
    if (child.menu == nullptr || child.borrowed) return false;
    if (HWND frame = MainFrame(); frame != nullptr && GetMenu(frame) == child.menu) return false;
    const auto tree = ui::MenuHandles(child.menu);
    return std::find(tree.begin(), tree.end(), parent.menu) == tree.end();
}

// A command's icon as its item's bitmap.
void ShowIcon(const MenuClassState& state, HMENU menu, std::uint16_t id) {
    HBITMAP bitmap = state.bitmapOf(id);
    if (bitmap == nullptr) return;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    info.hbmpItem = bitmap;
    SetMenuItemInfoA(menu, id, FALSE, &info);
}

// Adds the item at `position` (by position), or at the end when there is none.
bool AddItem(MenuObject& parent, const ItemArguments& item, std::optional<UINT> position) {
    const UINT where = position.value_or(static_cast<UINT>(-1));
    const UINT byPosition = MF_BYPOSITION;
    if (item.subMenu != nullptr) {
        MenuObject& child = *item.subMenu;
        if (!CanAdopt(parent, child)) return false;
        const auto handle = reinterpret_cast<UINT_PTR>(child.menu);
        if (!InsertMenuA(parent.menu, where, byPosition | MF_POPUP | MF_STRING, handle, item.caption->c_str())) return false;
        child.borrowed = true;
        child.lent = true;
        return true;
    }
    if (!item.name) return InsertMenuA(parent.menu, where, byPosition | MF_SEPARATOR, 0, nullptr) != 0;

    MenuClassState& state = *parent.state;
    const auto id = state.addCommand(*item.name, item.iconFile);
    if (!id) return false;
    if (!InsertMenuA(parent.menu, where, byPosition | MF_STRING, *id, item.caption->c_str())) {
        state.removeCommand(*id);
        return false;
    }
    ShowIcon(state, parent.menu, *id);
    return true;
}

// --- packaged menus ---

// Appends a packaged tree's items to `menu`; false when the system refused one or the command
// map is full (what was appended stays for the caller to destroy).
bool AppendTreeItems(MenuClassState& state, HMENU menu, const std::vector<ui::MenuTreeItem>& items) {
    UINT position = 0;
    for (const ui::MenuTreeItem& item : items) {
        if (item.isSubMenu()) {
            HMENU popup = CreatePopupMenu();
            if (popup == nullptr) return false;
            if (!AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), item.caption.c_str())) {
                DestroyMenu(popup);
                return false;
            }
            if (!AppendTreeItems(state, popup, item.children)) return false;
        } else if (item.flags & ui::kMenuItemSeparator) {
            if (!AppendMenuA(menu, MF_SEPARATOR, 0, nullptr)) return false;
        } else {
            const auto id = state.addCommand(item.commandName, item.iconFile);
            if (!id) return false;
            UINT flags = MF_STRING;
            if (item.flags & ui::kMenuItemDisabled) flags |= MF_DISABLED;
            if (item.flags & ui::kMenuItemChecked) flags |= MF_CHECKED;
            if (item.flags & ui::kMenuItemGrayed) flags |= MF_GRAYED;
            if (!AppendMenuA(menu, flags, *id, item.caption.c_str())) {
                state.removeCommand(*id);
                return false;
            }
            ShowIcon(state, menu, *id);
        }
        if (item.flags & ui::kMenuItemDefault) SetMenuDefaultItem(menu, position, TRUE);
        ++position;
    }
    return true;
}

// --- methods ---

MenuObject& Self(MethodCall& c) { return c.self<MenuObject>(); }

template <bool Bar>
void Create(MethodCall& c) {
    HMENU menu = Bar ? CreateMenu() : CreatePopupMenu();
    if (menu != nullptr) Self(c).state->replaceMenu(Self(c), menu, Bar);
    c.result = Value::Boolean(menu != nullptr);
}

// load(name): the packaged tree of that name as a new menu bar. Without a player there is no
// package; a malformed tree, or one the system or the command map cannot take, gives false and
// leaves the object's menu as it was.
void Load(MethodCall& c) {
    c.result = Value::Boolean(false);
    PlayerHost* host = CurrentPlayerHost();
    const auto name = c.ansi(1);
    if (host == nullptr || !name) return;
    const auto bytes = host->packagedResource("MENUS", *name);
    if (!bytes) return;
    const ui::MenuTreeReading reading = ui::ReadMenuTree(*bytes);
    if (!reading.tree) return;
    HMENU bar = CreateMenu();
    if (bar == nullptr) return;
    MenuClassState& state = *Self(c).state;
    if (!AppendTreeItems(state, bar, reading.tree->items)) {
        state.destroyOwnedMenu(bar, nullptr);
        return;
    }
    state.replaceMenu(Self(c), bar, true);
    c.result = Value::Boolean(true);
}

void SetFrameMenu(MethodCall& c) {
    HWND frame = MainFrame();
    const MenuObject& self = Self(c);
    const bool done = frame != nullptr && self.menu != nullptr && SetMenu(frame, self.menu);
    if (done) DrawMenuBar(frame);
    c.result = Value::Boolean(done);
}

void AppendItem(MethodCall& c) {
    MenuObject& self = Self(c);
    c.result = Value::Boolean(self.menu != nullptr && AddItem(self, ReadItem(c, 1), std::nullopt));
}

void InsertItem(MethodCall& c) {
    MenuObject& self = Self(c);
    c.result = Value::Boolean(false);
    if (self.menu == nullptr) return;
    const auto position = Position(c, 1, GetMenuItemCount(self.menu));
    if (position) c.result = Value::Boolean(AddItem(self, ReadItem(c, 2), position));
}

void RemoveItem(MethodCall& c) {
    MenuObject& self = Self(c);
    c.result = Value::Boolean(false);
    if (self.menu == nullptr) return;
    const auto position = Position(c, 1, GetMenuItemCount(self.menu) - 1);
    if (!position) return;
    HMENU subMenu = GetSubMenu(self.menu, static_cast<int>(*position));
    const UINT id = GetMenuItemID(self.menu, static_cast<int>(*position));
    if (!RemoveMenu(self.menu, *position, MF_BYPOSITION)) return;
    // The removed item's command leaves the map; a removed sub-menu goes back to the object
    // that handed it over, or is destroyed, so that no handle is left without an owner.
    if (subMenu != nullptr) self.state->releaseDetachedSubMenu(subMenu);
    else if (id != static_cast<UINT>(-1) && id <= 0xFFFF) self.state->removeCommand(static_cast<std::uint16_t>(id));
    c.result = Value::Boolean(true);
}

void GetSubMenuMember(MethodCall& c) {
    MenuObject& self = Self(c);
    c.result = Value::Null();
    if (self.menu == nullptr) return;
    const auto position = Position(c, 1, GetMenuItemCount(self.menu) - 1);
    if (!position) return;
    HMENU subMenu = GetSubMenu(self.menu, static_cast<int>(*position));
    if (subMenu == nullptr) return;
    auto* view = new MenuObject;
    view->state = self.state;
    view->menu = subMenu;
    view->borrowed = true;
    self.state->menus.push_back(view);
    c.result = WrapNew(c.engine, kMenu, view);
}

// The owner of a pop-up shown without a main frame: a hidden window that asks for the items'
// states as the frame does.
LRESULT CALLBACK PopupOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENUPOPUP) {
        ui::UpdateMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

framework::UniqueWindow NewPopupOwner() {
    static const bool registered = [] {
        WNDCLASSW spec{};
        spec.lpfnWndProc = PopupOwnerProc;
        spec.hInstance = GetModuleHandleW(nullptr);
        spec.lpszClassName = kPopupOwnerClass;
        return RegisterClassW(&spec) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) return {};
    return framework::UniqueWindow(CreateWindowExW(WS_EX_TOOLWINDOW, kPopupOwnerClass, L"", WS_POPUP, 0, 0, 0, 0,
                                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
}

void Show(MethodCall& c) {
    MenuObject& self = Self(c);
    c.result = Value::Null();
    if (self.menu == nullptr || self.bar) return;
    POINT at{};
    GetCursorPos(&at);
    if (const auto x = c.truncated(1)) at.x = static_cast<LONG>(*x);
    if (const auto y = c.truncated(2)) at.y = static_cast<LONG>(*y);

    framework::UniqueWindow ownWindow;
    HWND owner = MainFrame();
    if (owner == nullptr) {
        ownWindow = NewPopupOwner();
        owner = ownWindow.get();
    }
    if (owner == nullptr) return;
    // The owner in the foreground, and WM_NULL after: the menu then closes when the user clicks
    // elsewhere.
    SetForegroundWindow(owner);
    const UINT id = static_cast<UINT>(
        TrackPopupMenu(self.menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    if (id == 0 || id > 0xFFFF) return;
    // The handlers that ran while the menu was open may have changed the map.
    if (const std::string* name = self.state->commands.nameOf(static_cast<std::uint16_t>(id)))
        c.result = StringFromAnsi(c.engine, *name);
}

// --- properties ---

// The accelerators of every command item of the menu's tree whose caption names one.
framework::UniqueAccelerators BuildAccelerators(const MenuObject& self) {
    std::vector<ACCEL> entries;
    for (HMENU part : ui::MenuHandles(self.menu)) {
        const int count = GetMenuItemCount(part);
        for (int i = 0; i < count; ++i) {
            const UINT id = GetMenuItemID(part, i);
            if (id == static_cast<UINT>(-1) || id > 0xFFFF || !self.state->commands.contains(static_cast<std::uint16_t>(id)))
                continue;
            std::array<char, 512> caption{};
            GetMenuStringA(part, static_cast<UINT>(i), caption.data(), static_cast<int>(caption.size()), MF_BYPOSITION);
            if (const auto accelerator = ui::AcceleratorOfCaption(caption.data()))
                entries.push_back(ACCEL{accelerator->flags, accelerator->key, static_cast<WORD>(id)});
        }
    }
    if (entries.empty()) return {};
    return framework::UniqueAccelerators(CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size())));
}

void GetEnableAccel(PropertyCall& c) { c.cell = Value::Boolean(static_cast<bool>(c.self<MenuObject>().accelerators)); }

void SetEnableAccel(PropertyCall& c) {
    MenuObject& self = c.self<MenuObject>();
    if (!ToBoolean(c.cell) || self.menu == nullptr) {
        self.accelerators.reset();
        return;
    }
    self.accelerators = BuildAccelerators(self);
}

template <Pin* MenuClassState::*Handler>
void GetHandler(PropertyCall& c) {
    const Pin* pin = StateOf(c.cls).*Handler;
    c.cell = pin != nullptr ? pin->value : Value::Undefined();
}

// Functions only: any other value leaves the handler as it was.
template <Pin* MenuClassState::*Handler>
void SetHandler(PropertyCall& c) {
    if (c.cell.tag != TAG_FUNCTION) return;
    Pin*& pin = StateOf(c.cls).*Handler;
    if (pin != nullptr) UnpinValue(c.engine, std::exchange(pin, nullptr));
    pin = PinValue(c.engine, c.cell);
}

// --- the class ---

void Construct(Engine&, NativeClass* cls, Value*, Value& result);

void Destroy(NativeClass*, void* instance) {
    auto* self = static_cast<MenuObject*>(instance);
    if (self == nullptr) return;
    MenuClassState& state = *self->state;
    auto& menus = state.menus;
    menus.erase(std::remove(menus.begin(), menus.end(), self), menus.end());
    if (self->menu != nullptr && !self->borrowed) state.destroyOwnedMenu(self->menu, self);
    delete self;
}

void ReleaseState(void* state) { delete static_cast<MenuClassState*>(state); }

constexpr std::array kMembers{
    Method("load", Load),
    Method("createMenu", Create<true>),
    Method("createPopupMenu", Create<false>),
    Method("setMenu", SetFrameMenu),
    Method("appendItem", AppendItem),
    Method("insertItem", InsertItem),
    Method("removeItem", RemoveItem),
    Method("getSubMenu", GetSubMenuMember),
    Method("show", Show),
    Property("enableAccel", GetEnableAccel, SetEnableAccel),
    Property("onCommand", GetHandler<&MenuClassState::onCommand>, SetHandler<&MenuClassState::onCommand>,
             Receiver::Both),
    Property("onUpdateItem", GetHandler<&MenuClassState::onUpdateItem>, SetHandler<&MenuClassState::onUpdateItem>,
             Receiver::Both),
};

const ClassDefinition kMenu{
    .name = "Menu",
    .text = "[object Menu]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
    .releaseState = ReleaseState,
};

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    auto* self = new MenuObject;
    self->state = &StateOf(cls);
    self->state->menus.push_back(self);
    WrapInstance(engine, result, cls, self);
}

} // namespace

void RegisterMenuClass(Engine& engine) {
    NativeClass* cls = BindClass(engine, kMenu);
    auto* state = new MenuClassState(engine);
    SetClassState(cls, state);
    // The handlers' `this`, kept even when a script reassigns the global.
    state->classObject = PinValue(engine, engine.globals.cells[Intern(engine, kMenu.name)]);
}

} // namespace lumox
