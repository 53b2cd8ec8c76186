// The options sheet "Options": Appearance, Size and Position, Interaction, Behaviour and
// Miscellaneous over a working copy of the settings record, made when the sheet opens. After OK
// the copy holds every page's controls (pages never opened keep the record's values).
#pragma once

#include "shell/package/settings_record.h"

#include <windows.h>

#include <string>

namespace lumox::options {

class COptDialog {
public:
    COptDialog(HINSTANCE resources, std::string temporaryFolder) : resources_(resources), temporaryFolder_(std::move(temporaryFolder)) {}
    // IDOK or IDCANCEL; `settings` is only read.
    INT_PTR doModal(HWND owner, const package::SettingsRecord& settings);
    const package::SettingsRecord& edited() const { return copy_; }

private:
    HINSTANCE resources_;
    std::string temporaryFolder_;
    package::SettingsRecord copy_;
};

} // namespace lumox::options
