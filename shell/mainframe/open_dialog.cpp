/*
 * Takes a movie location from the edit control, where it is either typed or put by the file
 * dialog, and copies it to location on OK.
 */
#include "shell/mainframe/open_dialog.h"

#include "shell/mainframe/main_frame.h"

#include <commdlg.h>

namespace lumox::mainframe {
namespace {

// "Flash (*.swf,*.spl)|*.swf;*.spl|All Files (*.*)|*.*||" in the dialog's form.
constexpr char kFilter[] = "Flash (*.swf,*.spl)\0*.swf;*.spl\0All Files (*.*)\0*.*\0";

} // namespace

OpenDialog::OpenDialog(HINSTANCE resources) : Dialog(resources, kOpenDialogId) {
    onCommand(kOpenBrowseButton, [this] { browse(); });
}

void OpenDialog::onOK() {
    char text[MAX_PATH * 4] = {};
    GetDlgItemTextA(handle(), kOpenLocationEdit, text, sizeof text);
    location = text;
    endDialog(IDOK);
}

void OpenDialog::browse() {
    // The buffer starts empty because the file dialog reads it as the name to preselect; when that
    // dialog is cancelled, the text already in the edit control stays.
    char file[MAX_PATH] = {};
    OPENFILENAMEA open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = handle();
    open.lpstrFilter = kFilter;
    open.lpstrFile = file;
    open.nMaxFile = MAX_PATH;
    open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (GetOpenFileNameA(&open)) SetDlgItemTextA(handle(), kOpenLocationEdit, file);
}

} // namespace lumox::mainframe
