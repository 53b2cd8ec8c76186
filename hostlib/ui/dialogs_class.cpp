// Members answer false for a cancelled or failed dialogue and never raise a script error; a
// failure leaves the dialogue's error text in the error buffer, a cancel leaves the buffer as it
// was. Texts cross as ANSI in the system code page.
#include "hostlib/ui/dialogs_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/strings/string_record.h"
#include "framework/window/frame_window.h"
#include "hostlib/player/player_host.h"
#include "hostlib/ui/application_profile.h"
#include "hostlib/ui/color_value.h"
#include "hostlib/ui/dialog_error.h"
#include "hostlib/ui/file_dialog.h"
#include "hostlib/ui/font_chooser.h"
#include "hostlib/ui/font_object_class.h"
#include "hostlib/ui/selection_parts.h"
#include "hostlib/ui/view_mode.h"

#include <windows.h>

#include <shlobj.h>

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <string>

namespace lumox {
namespace {

using ui::FileDialogHook;
using ui::FileDialogRequest;
using ui::FileDialogResult;

constexpr std::size_t kPathBuffer = 261;
constexpr std::size_t kSelectionBuffer = 4096;
constexpr const char* kProfileSection = "Settings";
constexpr const char* kLastFolderValue = "FDN_LastDir";

HWND MainFrame() {
    PlayerHost* host = CurrentPlayerHost();
    return host != nullptr ? host->mainFrame().handle() : nullptr;
}

// A string argument's text, or none for a missing or non-string one.
std::optional<std::string> TextArgument(const MethodCall& c, std::int64_t i) {
    const Value* v = c.arg(i);
    if (v == nullptr || v->tag != TAG_STRING) return std::nullopt;
    return StringToAnsi(*v);
}

// An argument converted to text (msgBox takes any value); none when missing.
std::optional<std::string> ConvertedArgument(const MethodCall& c, std::int64_t i) {
    const Value* v = c.arg(i);
    if (v == nullptr) return std::nullopt;
    return StringToAnsi(ToString(c.engine, *v));
}

void MsgBox(MethodCall& c) {
    const std::string text = ConvertedArgument(c, 1).value_or("");
    const std::string caption = ConvertedArgument(c, 2).value_or("Kavrel");
    const auto type = static_cast<UINT>(c.integer(3).value_or(0));
    c.result = Value::Integer(MessageBoxA(MainFrame(), text.c_str(), caption.c_str(), type));
}

// False, with the dialogue's error text unless the user cancelled.
Value NotChosen(Engine& engine, const FileDialogResult& result) {
    if (result.error != 0) SetErrorText(engine, ui::CommonDialogErrorText(result.error));
    return Value::Boolean(false);
}

Value TextArray(Engine& engine, const std::vector<std::string>& texts) {
    ArrayRecord* array = NewArray(engine);
    for (std::size_t i = 0; i < texts.size(); ++i) ArrayPut(engine, array, i, StringFromAnsi(engine, texts[i]));
    return Value::Array(array);
}

// The request both fileOpen and fileSave start from: filter, default extension, initial name.
FileDialogRequest BasicRequest(const MethodCall& c) {
    FileDialogRequest request;
    request.owner = MainFrame();
    request.filter = TextArgument(c, 1);
    request.defaultExtension = TextArgument(c, 2);
    request.initialName = TextArgument(c, 3).value_or("");
    return request;
}

void FileOpen(MethodCall& c) {
    FileDialogRequest request = BasicRequest(c);
    const bool multiple = c.boolean(4).value_or(false);
    request.flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | (multiple ? OFN_ALLOWMULTISELECT : 0);
    request.bufferChars = multiple ? kSelectionBuffer : kPathBuffer;
    FileDialogResult result = ui::RunFileDialog(request);
    const auto parts = result.chosen && multiple ? ui::SelectionParts(result.buffer) : std::nullopt;
    if (result.chosen && multiple && !parts) {
        // The selection did not fit, yet the dialogue answered success: as the dialogue's own
        // FNERR_BUFFERTOOSMALL, never a cut name.
        result.chosen = false;
        result.error = FNERR_BUFFERTOOSMALL;
    }
    if (!result.chosen) c.result = NotChosen(c.engine, result);
    else if (multiple) c.result = TextArray(c.engine, *parts);
    else c.result = StringFromAnsi(c.engine, ui::PathOf(result));
}

void FileSave(MethodCall& c) {
    FileDialogRequest request = BasicRequest(c);
    request.save = true;
    request.flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY |
                    static_cast<DWORD>(c.integer(4).value_or(0));
    request.hook = FileDialogHook::CentreOnOwner;
    const FileDialogResult result = ui::RunFileDialog(request);
    c.result = result.chosen ? StringFromAnsi(c.engine, ui::PathOf(result)) : NotChosen(c.engine, result);
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder of a chosen path; a drive's root keeps its separator ("C:\").
std::string FolderOf(const std::string& path, std::size_t fileOffset) {
    std::string folder = path.substr(0, std::min(fileOffset, path.size()));
    if (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

// fileOpen2 and fileSave2: filter, default folder, remember folder, default extension, view mode.
template <bool Save>
void ExplorerFileDialog(MethodCall& c) {
    FileDialogRequest request;
    request.save = Save;
    request.owner = MainFrame();
    request.filter = TextArgument(c, 1);
    request.defaultExtension = TextArgument(c, 4);
    request.flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING;
    request.hook = FileDialogHook::ViewMode;
    request.viewCommand = ui::ViewModeCommand(TextArgument(c, 5).value_or(""));

    request.initialFolder = TextArgument(c, 2);
    ui::ApplicationProfile* profile = c.boolean(3).value_or(false) ? ui::CurrentApplicationProfile() : nullptr;
    if (profile != nullptr) {
        const auto stored = profile->readText(kProfileSection, kLastFolderValue);
        if (stored && IsFolder(*stored)) request.initialFolder = stored;
    }

    const FileDialogResult result = ui::RunFileDialog(request);
    if (!result.chosen) {
        c.result = NotChosen(c.engine, result);
        return;
    }
    const std::string path = ui::PathOf(result);
    if (profile != nullptr) profile->writeText(kProfileSection, kLastFolderValue, FolderOf(path, result.fileOffset));
    c.result = StringFromAnsi(c.engine, path);
}

void ChooseColour(MethodCall& c) {
    COLORREF custom[16] = {};  // the custom colours start black
    CHOOSECOLORA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = MainFrame();
    request.lpCustColors = custom;
    request.Flags = CC_FULLOPEN | CC_ANYCOLOR;
    if (const auto initial = c.integer(1)) {
        request.rgbResult = ui::SwapRedAndBlue(static_cast<std::uint32_t>(*initial));
        request.Flags |= CC_RGBINIT;
    }
    if (ChooseColorA(&request)) {
        c.result = Value::Integer(ui::SwapRedAndBlue(request.rgbResult));
        return;
    }
    FileDialogResult failed;
    failed.error = CommDlgExtendedError();
    c.result = NotChosen(c.engine, failed);
}

// chooseFont(font): a new FontObject, or null; an argument that is not a FontObject is ignored.
void ChooseFont(MethodCall& c) {
    const Value* given = c.arg(1);
    const ui::FontChoice choice = ui::ChooseScreenFont(MainFrame(), given ? FontRecordOf(*given) : nullptr);
    if (choice.chosen) {
        c.result = NewFontObject(c.engine, *choice.chosen);
        return;
    }
    if (choice.error != 0) SetErrorText(c.engine, ui::CommonDialogErrorText(choice.error));
    c.result = Value::Null();
}

// The folder browser's callback: selects the initial folder when the browser opens and shows
// the selection's path as status text. It calls only the system.
int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data) {
    const auto* initial = reinterpret_cast<const std::string*>(data);
    if (message == BFFM_INITIALIZED && !initial->empty()) {
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(initial->c_str()));
    } else if (message == BFFM_SELCHANGED) {
        char path[MAX_PATH] = {};
        if (SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
            SendMessageA(browser, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

void Browse(MethodCall& c) {
    const std::string title = TextArgument(c, 1).value_or("");
    const std::string initial = TextArgument(c, 2).value_or("");
    const bool computers = c.boolean(3).value_or(false);
    char display[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = MainFrame();
    info.pszDisplayName = display;
    info.lpszTitle = title.c_str();
    info.ulFlags = computers ? BIF_STATUSTEXT | BIF_BROWSEFORCOMPUTER : BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&initial);
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (item == nullptr) {
        c.result = Value::Boolean(false);
        return;
    }
    char path[MAX_PATH] = {};
    const bool named = SHGetPathFromIDListA(item, path) != FALSE;
    CoTaskMemFree(item);
    c.result = named ? StringFromAnsi(c.engine, path) : Value::Boolean(false);
}

constexpr std::array kMembers{
    Method("msgBox", MsgBox, Receiver::ClassObject),
    Method("fileOpen", FileOpen, Receiver::ClassObject),
    Method("fileSave", FileSave, Receiver::ClassObject),
    Method("fileOpen2", ExplorerFileDialog<false>, Receiver::ClassObject),
    Method("fileSave2", ExplorerFileDialog<true>, Receiver::ClassObject),
    Method("chooseColor", ChooseColour, Receiver::ClassObject),
    Method("chooseFont", ChooseFont, Receiver::ClassObject),
    Method("browse", Browse, Receiver::ClassObject),
};

constexpr ClassDefinition kDialogs{
    .name = "Dialogs",
    .text = "[object Dialogs]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
};

} // namespace

void RegisterDialogsClass(Engine& engine) { BindClass(engine, kDialogs); }

} // namespace lumox
