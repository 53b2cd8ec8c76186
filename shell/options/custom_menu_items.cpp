#include "shell/options/custom_menu_items.h"

#include "shell/options/options_resources.h"

#include <vector>

namespace lumox::options {
namespace {

// Positions in the first pop-up of menu 130.
constexpr int kFlashPlayerPosition = 0, kConfigurePosition = 1, kHelpPosition = 2, kAboutPosition = 4;
// Positions in the first pop-up of menu 133.
constexpr int kShowHidePosition = 0, kClosePosition = 2;

std::string itemText(HMENU menu, int position) {
    const int length = GetMenuStringA(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
    if (length <= 0) return {};
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    GetMenuStringA(menu, static_cast<UINT>(position), text.data(), length + 1, MF_BYPOSITION);
    return text.data();
}

// Items, separators and nested pop-ups, recursively.
HMENU copyPopup(HMENU source) {
    HMENU copy = CreatePopupMenu();
    const int count = GetMenuItemCount(source);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
        if (!GetMenuItemInfoA(source, static_cast<UINT>(i), TRUE, &info)) continue;
        const UINT state = info.fState & (MFS_CHECKED | MFS_GRAYED | MFS_DEFAULT);
        if (info.fType & MFT_SEPARATOR) {
            AppendMenuA(copy, MF_SEPARATOR, 0, nullptr);
        } else if (info.hSubMenu != nullptr) {
            AppendMenuA(copy, MF_POPUP | MF_STRING | state, reinterpret_cast<UINT_PTR>(copyPopup(info.hSubMenu)),
                        itemText(source, i).c_str());
        } else {
            AppendMenuA(copy, MF_STRING | state, info.wID, itemText(source, i).c_str());
        }
    }
    return copy;
}

class MenuResource {
public:
    MenuResource(HINSTANCE resources, UINT id) : menu_(LoadMenuA(resources, MAKEINTRESOURCEA(id))) {}
    ~MenuResource() {
        if (menu_) DestroyMenu(menu_);
    }
    MenuResource(const MenuResource&) = delete;
    MenuResource& operator=(const MenuResource&) = delete;
    HMENU firstPopup() const { return menu_ ? GetSubMenu(menu_, 0) : nullptr; }

private:
    HMENU menu_;
};

void appendCopiedItem(HMENU target, HMENU source, int position) {
    AppendMenuA(target, MF_STRING, GetMenuItemID(source, position), itemText(source, position).c_str());
}

} // namespace

int appendCustomItems(HMENU menu, std::uint32_t contextMenu, HINSTANCE resources) {
    if ((contextMenu & kMenuNotExtended) || !(contextMenu & kMenuSelectable)) return 0;
    MenuResource custom(resources, LUMOX_MENU_CUSTOM_ITEMS);
    HMENU source = custom.firstPopup();
    if (source == nullptr) return 0;
    int added = 0;
    if (contextMenu & kMenuFlashPlayer) {
        if (HMENU player = GetSubMenu(source, kFlashPlayerPosition)) {
            AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(copyPopup(player)),
                        itemText(source, kFlashPlayerPosition).c_str());
            ++added;
        }
    }
    if (contextMenu & kMenuConfigure) {
        appendCopiedItem(menu, source, kConfigurePosition);
        ++added;
    }
    if (contextMenu & kMenuHelp) {
        appendCopiedItem(menu, source, kHelpPosition);
        ++added;
    }
    if (contextMenu & kMenuAbout) {
        // Set apart from the items before it, when there are any.
        if (added > 0) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            ++added;
        }
        appendCopiedItem(menu, source, kAboutPosition);
        ++added;
    }
    return added;
}

void rebuildMenus(HMENU systemMenu, int systemMenuBase, std::uint32_t contextMenu, HINSTANCE resources) {
    if (systemMenu == nullptr) return;
    // DeleteMenu destroys the copied pop-ups with their items.
    for (int i = GetMenuItemCount(systemMenu) - 1; i >= systemMenuBase && i >= 0; --i)
        DeleteMenu(systemMenu, static_cast<UINT>(i), MF_BYPOSITION);
    if ((contextMenu & kMenuNotExtended) || !(contextMenu & kMenuSelectable)) return;
    AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    appendCustomItems(systemMenu, contextMenu, resources);
}

FrameState frameStateOf(HWND frame) {
    if (!IsWindowVisible(frame)) return FrameState::Hidden;
    return IsIconic(frame) ? FrameState::Minimized : FrameState::Shown;
}

HMENU buildNotificationMenu(FrameState state, const std::string& caption, std::uint32_t contextMenu,
                            HINSTANCE resources) {
    MenuResource notification(resources, LUMOX_MENU_NOTIFICATION);
    HMENU source = notification.firstPopup();
    if (source == nullptr) return nullptr;
    const char* verb = state == FrameState::Hidden ? "Show " : state == FrameState::Shown ? "Hide " : "Restore ";
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, GetMenuItemID(source, kShowHidePosition), (verb + caption).c_str());
    SetMenuDefaultItem(menu, 0, TRUE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    if (appendCustomItems(menu, contextMenu, resources) > 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, GetMenuItemID(source, kClosePosition), itemText(source, kClosePosition).c_str());
    return menu;
}

} // namespace lumox::options
