/*
 * Keeps menu handles, command ids and icons consistent while Menu objects create, lend and destroy
 * menus. Destruction goes through destroyOwnedMenu, which lists the whole tree first, then drops
 * its commands, detaches it from the frame and clears other objects that point into it, and only
 * then destroys the handle. Each state enters a process-wide list when constructed and leaves it
 * when destroyed.
 */
#include "hostlib/ui/menu_state.h"

#include "framework/window/frame_window.h"
#include "hostlib/player/player_host.h"

#include <algorithm>

namespace lumox::ui {
namespace {

// No real menu nests this deep; a deeper tree is not followed further.
constexpr std::size_t kMaxTreeDepth = 64;

void CollectTree(HMENU menu, std::size_t depth, std::vector<HMENU>& out) {
    // Items without a sub-menu give a null handle, which ends the branch here. The search through
    // the handles already collected keeps a repeated handle from being listed twice or followed
    // round in a circle.
    if (menu == nullptr || depth > kMaxTreeDepth || std::find(out.begin(), out.end(), menu) != out.end()) return;
    out.push_back(menu);
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) CollectTree(GetSubMenu(menu, i), depth + 1, out);
}

bool Contains(const std::vector<HMENU>& tree, HMENU menu) {
    return menu != nullptr && std::find(tree.begin(), tree.end(), menu) != tree.end();
}

HWND MainFrame() {
    PlayerHost* host = CurrentPlayerHost();
    return host != nullptr ? host->mainFrame().handle() : nullptr;
}

} // namespace

std::vector<HMENU> MenuHandles(HMENU menu) {
    std::vector<HMENU> tree;
    CollectTree(menu, 0, tree);
    return tree;
}

std::vector<MenuClassState*>& LiveMenuStates() {
    static std::vector<MenuClassState*> states;
    return states;
}

MenuClassState::MenuClassState(Engine& e) : engine(e) { LiveMenuStates().push_back(this); }

MenuClassState::~MenuClassState() {
    auto& states = LiveMenuStates();
    states.erase(std::remove(states.begin(), states.end(), this), states.end());
    // The pins go with the engine; the icons and bitmaps go with the map here.
}

std::optional<std::uint16_t> MenuClassState::addCommand(const std::string& name, const std::string& iconFile) {
    const auto id = commands.add(name);
    if (!id) return id;
    MenuIcon icon = LoadMenuIcon(iconFile);
    // A missing or unreadable icon does not fail the command: the id is still returned and
    // bitmapOf gives null for it.
    if (icon.icon) icons[*id] = std::move(icon);
    return id;
}

void MenuClassState::removeCommand(std::uint16_t id) {
    commands.remove(id);
    icons.erase(id);
}

HBITMAP MenuClassState::bitmapOf(std::uint16_t id) const {
    const auto found = icons.find(id);
    return found != icons.end() ? found->second.bitmap.get() : nullptr;
}

void MenuClassState::replaceMenu(MenuObject& object, HMENU menu, bool bar) {
    // Passing the object as owner exempts it from the clearing there; its fields are all set anew
    // below.
    if (object.menu != nullptr && !object.borrowed) destroyOwnedMenu(object.menu, &object);
    object.menu = menu;
    object.bar = bar;
    object.borrowed = false;
    object.lent = false;
    object.accelerators.reset();
}

void MenuClassState::destroyOwnedMenu(HMENU menu, const MenuObject* owner) {
    // The tree must be read while the handles still exist, since DestroyMenu takes the sub-menus
    // along.
    const std::vector<HMENU> tree = MenuHandles(menu);
    for (HMENU part : tree) {
        const int count = GetMenuItemCount(part);
        for (int i = 0; i < count; ++i) {
            const UINT id = GetMenuItemID(part, i);
            // An item that opens a sub-menu reports -1. An id above 16 bits is skipped because the
            // cast would turn it into another one: 0x1B798 would become 0xB798, which is 47000.
            if (id != static_cast<UINT>(-1) && id <= 0xFFFF) removeCommand(static_cast<std::uint16_t>(id));
        }
    }
    // The frame must let go of the menu before it is destroyed, also when its bar is only a part
    // of this tree.
    if (HWND frame = MainFrame(); frame != nullptr && Contains(tree, GetMenu(frame))) SetMenu(frame, nullptr);
    for (MenuObject* other : menus) {
        if (other == owner || !Contains(tree, other->menu)) continue;
        other->menu = nullptr;
        other->borrowed = false;
        other->lent = false;
        other->accelerators.reset();
    }
    DestroyMenu(menu);
}

void MenuClassState::releaseDetachedSubMenu(HMENU menu) {
    for (MenuObject* object : menus) {
        // Only the object that handed the handle over gets it back; one that merely borrowed it
        // has lent unset and is passed by.
        if (object->menu == menu && object->lent) {
            object->borrowed = false;
            object->lent = false;
            return;
        }
    }
    // With no owner to exempt, each object still holding a handle of this tree is cleared.
    destroyOwnedMenu(menu, nullptr);
}

bool MenuClassState::knowsMenu(HMENU menu) const {
    for (const MenuObject* object : menus) {
        if (object->menu != nullptr && Contains(MenuHandles(object->menu), menu)) return true;
    }
    return false;
}

} // namespace lumox::ui
