// Which file the Flash Player control is created from: the control file the package carries
// ("FP", among the additional files) when it is one, else the file registered for the class.
// The player never runs a packaged installer: starting a program silently with the user's
// rights is not its business, so an installer is used only if it is itself a control file.
#pragma once

#include "shell/package/flash_player_record.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::mainframe {

using AdditionalFileLookup = std::function<std::string(std::string_view relativePath)>;

// A DLL that exports DllGetClassObject (checked without running its code).
bool isControlFile(const std::wstring& path);

// The InprocServer32 file registered for the class, environment strings expanded; "" if none.
std::wstring registeredControlFile(const CLSID& classId);

// The file to create the control from, or "" to create it by class id.
std::wstring findFlashPlayerFile(const std::optional<package::FlashPlayerRecord>& record,
                                 const AdditionalFileLookup& additionalFile, const CLSID& classId);

} // namespace lumox::mainframe
