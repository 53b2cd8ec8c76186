#include "shell/options/options_pages.h"

#include "shell/options/options_resources.h"
#include "shell/options/page_controls.h"

#include <commdlg.h>

namespace lumox::options {
namespace {

constexpr std::size_t kTextField = 259;  // a 260-byte field less its terminator
constexpr std::uint32_t kBorderKinds = 0x111;  // none, single, resizable: one of them

const RadioChoices kShapes{{LUMOX_SHAPE_RECTANGLE, 0}, {LUMOX_SHAPE_TRANSPARENT, 1}, {LUMOX_SHAPE_MASK, 2}};
const RadioChoices kBorders{{LUMOX_BORDER_NONE, 0x1}, {LUMOX_BORDER_SINGLE, 0x10}, {LUMOX_BORDER_RESIZABLE, 0x100}};
const RadioChoices kScaleModes{{LUMOX_SCALE_SHOW_ALL, 0x1}, {LUMOX_SCALE_NO_SCALE, 0x10},
                               {LUMOX_SCALE_NO_BORDER, 0x2}, {LUMOX_SCALE_EXACT_FIT, 0x100}};

} // namespace

AppearancePage::AppearancePage(HINSTANCE resources, package::SettingsRecord& copy, std::string temporaryFolder)
    : SettingsPage(resources, LUMOX_PAGE_APPEARANCE, copy), temporaryFolder_(std::move(temporaryFolder)) {
    onCommand(LUMOX_MASK_BROWSE, [this] { chooseMask(); });
}

void AppearancePage::show() {
    HWND page = handle();
    showRadio(page, kShapes, copy_.windowShape);
    showText(page, LUMOX_MASK_NAME, copy_.maskName, kTextField);
    showRadio(page, kBorders, copy_.borderStyle & kBorderKinds);
    showFlag(page, LUMOX_BORDER_SMALL_CAPTION, copy_.borderStyle, 0x1000);
    showFlag(page, LUMOX_BORDER_NO_TASKBAR, copy_.borderStyle, 0x10000);
    showFlag(page, LUMOX_ICON_MAXIMIZE, copy_.borderIcons, 0x1);
    showFlag(page, LUMOX_ICON_MINIMIZE, copy_.borderIcons, 0x10);
    showFlag(page, LUMOX_ICON_SYSTEM_MENU, copy_.borderIcons, 0x100);
    showFlag(page, LUMOX_ICON_HELP, copy_.borderIcons, 0x1000);
    showRadio(page, kScaleModes, copy_.scaleMode);
    showText(page, LUMOX_CAPTION, copy_.caption, kTextField);
}

void AppearancePage::store() {
    HWND page = handle();
    copy_.windowShape = readRadio(page, kShapes, copy_.windowShape);
    copy_.maskName = readText(page, LUMOX_MASK_NAME, kTextField);
    const std::uint32_t kind = readRadio(page, kBorders, copy_.borderStyle & kBorderKinds);
    copy_.borderStyle = (copy_.borderStyle & ~kBorderKinds) | kind;
    copy_.borderStyle = readFlag(page, LUMOX_BORDER_SMALL_CAPTION, copy_.borderStyle, 0x1000);
    copy_.borderStyle = readFlag(page, LUMOX_BORDER_NO_TASKBAR, copy_.borderStyle, 0x10000);
    copy_.borderIcons = readFlag(page, LUMOX_ICON_MAXIMIZE, copy_.borderIcons, 0x1);
    copy_.borderIcons = readFlag(page, LUMOX_ICON_MINIMIZE, copy_.borderIcons, 0x10);
    copy_.borderIcons = readFlag(page, LUMOX_ICON_SYSTEM_MENU, copy_.borderIcons, 0x100);
    copy_.borderIcons = readFlag(page, LUMOX_ICON_HELP, copy_.borderIcons, 0x1000);
    copy_.scaleMode = readRadio(page, kScaleModes, copy_.scaleMode);
    copy_.caption = readText(page, LUMOX_CAPTION, kTextField);
}

// The packaged masks live in the run's temporary folder as <name>.msk; the setting is the name.
void AppearancePage::chooseMask() {
    char file[MAX_PATH] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = handle();
    dialog.lpstrFilter = "Window masks (*.msk)\0*.msk\0";
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = temporaryFolder_.empty() ? nullptr : temporaryFolder_.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!GetOpenFileNameA(&dialog)) return;
    std::string name = file + dialog.nFileOffset;
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    showText(handle(), LUMOX_MASK_NAME, name, kTextField);
    CheckRadioButton(handle(), LUMOX_SHAPE_RECTANGLE, LUMOX_SHAPE_MASK, LUMOX_SHAPE_MASK);
}

} // namespace lumox::options
