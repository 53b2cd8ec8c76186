/*
 * Runs the options sheet modally over a private copy of the settings. The pages share that one
 * copy by reference and write into it as they are left, so the caller's record stays untouched and
 * edited() gives the outcome.
 */
#include "shell/options/options_dialog.h"

#include "shell/options/options_pages.h"

#include <commctrl.h>

namespace lumox::options {

INT_PTR COptDialog::doModal(HWND owner, const package::SettingsRecord& settings) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_HOTKEY_CLASS | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    copy_ = settings;
    AppearancePage appearance(resources_, copy_, temporaryFolder_);
    SizeAndPositionPage sizeAndPosition(resources_, copy_);
    InteractionPage interaction(resources_, copy_);
    BehaviourPage behaviour(resources_, copy_);
    MiscellaneousPage miscellaneous(resources_, copy_);
    framework::PropertySheetDialog sheet("Options");
    sheet.addPage(appearance);
    sheet.addPage(sizeAndPosition);
    sheet.addPage(interaction);
    sheet.addPage(behaviour);
    sheet.addPage(miscellaneous);
    const INT_PTR result = sheet.doModal(owner);
    // Pages left before a cancel have already written to the copy, so it is reset.
    if (result != IDOK) copy_ = settings;
    return result;
}

} // namespace lumox::options
