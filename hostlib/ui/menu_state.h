// What the Menu class keeps for its engine, and the Menu objects: the command map with the
// commands' icons, the two handlers, the live Menu objects in creation order, and the ownership
// of menu handles. A Menu either owns its handle (it destroys it) or borrows one that a parent
// menu owns (from getSubMenu, or handed over by being appended as a sub-menu); destroying a
// handle destroys its sub-menus with it, so every borrowed Menu inside is invalidated then and
// no handle is destroyed twice. The live states of every engine are listed process-wide, for the
// frame's entry points (menu_commands.h).
#pragma once

#include "framework/handles/unique_handle.h"
#include "hostlib/ui/command_map.h"
#include "hostlib/ui/menu_icon.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumox {
struct Engine;
struct Pin;
} // namespace lumox

namespace lumox::ui {

struct MenuClassState;

struct MenuObject {
    MenuClassState* state = nullptr;
    HMENU menu = nullptr;
    bool bar = false;       // made by CreateMenu: it cannot be shown as a pop-up
    bool borrowed = false;  // a parent menu owns the handle
    bool lent = false;      // borrowed because this object handed its own handle to a parent
    framework::UniqueAccelerators accelerators;
};

struct MenuClassState {
    explicit MenuClassState(Engine& engine);
    ~MenuClassState();
    MenuClassState(const MenuClassState&) = delete;
    MenuClassState& operator=(const MenuClassState&) = delete;

    Engine& engine;
    Pin* classObject = nullptr;  // the handlers' `this`
    Pin* onCommand = nullptr;
    Pin* onUpdateItem = nullptr;
    CommandMap commands;
    std::map<std::uint16_t, MenuIcon> icons;
    std::vector<MenuObject*> menus;  // live, in creation order

    // A new command id for an item, with its icon when `iconFile` names one; none when the map
    // is full.
    std::optional<std::uint16_t> addCommand(const std::string& name, const std::string& iconFile);
    void removeCommand(std::uint16_t id);
    HBITMAP bitmapOf(std::uint16_t id) const;

    // Gives the object a new handle of its own, destroying the one it owned.
    void replaceMenu(MenuObject& object, HMENU menu, bool bar);
    // Destroys a handle an object owned: its commands leave the map, it is detached from the
    // main frame if it or a sub-menu is the frame's menu, and every other object holding a
    // handle of its tree is invalidated.
    void destroyOwnedMenu(HMENU menu, const MenuObject* owner);
    // Takes a sub-menu out of its parent's tree (after RemoveMenu): the object that handed it
    // over owns it again; when there is none it is destroyed.
    void releaseDetachedSubMenu(HMENU menu);
    // Whether a handle lies in the tree of a live object's menu.
    bool knowsMenu(HMENU menu) const;
};

// The handle and every sub-menu below it, the handle first.
std::vector<HMENU> MenuHandles(HMENU menu);

// Process-wide: the live states, in the order their engines made them.
std::vector<MenuClassState*>& LiveMenuStates();

} // namespace lumox::ui
