#include "shell/mainframe/layout/window_styles.h"

#include "shell/mainframe/layout/style_bits.h"

namespace lumox::mainframe {

StyleChange computeStyles(std::uint32_t borderStyle, std::uint32_t borderIcons) {
    using namespace style;
    StyleChange change;
    change.clear = kPopup | kCaption | kSysMenu | kThickFrame | kMinimizeBox | kMaximizeBox;
    change.exClear = kExAppWindow | kExContextHelp | kExToolWindow | kExTransparent;

    if (borderStyle & kBorderNone) {
        change.set |= kPopup;
        // A window without a border has no caption for the maximize box or the help button.
        borderIcons &= ~(kIconMaximize | kIconHelp);
        change.exClear |= kExClientEdge;
    } else if (borderStyle & kBorderSingle) {
        change.set |= kCaption;
    } else if (borderStyle & kBorderResizable) {
        change.set |= kCaption | kThickFrame;
    }
    if ((borderStyle & kBorderSmallCaption) && !(change.set & kPopup))
        change.exSet |= kExToolWindow;

    if (borderIcons & kIconMaximize) change.set |= kMaximizeBox;
    if (borderIcons & kIconMinimize) change.set |= kMinimizeBox;
    if (borderIcons & kIconSystemMenu) change.set |= kSysMenu;
    if (borderIcons & kIconHelp) change.exSet |= kExContextHelp;

    // The frame is owned by a hidden window: without this it would have no taskbar button.
    if (!(borderStyle & kBorderNoTaskbarButton)) change.exSet |= kExAppWindow;
    return change;
}

} // namespace lumox::mainframe
