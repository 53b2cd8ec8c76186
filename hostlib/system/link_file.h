// The file behind a shell link or an Internet shortcut: its path, checked once at construction,
// and loading and saving through the object's IPersistFile.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <optional>
#include <string>

namespace lumox::system {

// The UTF-16 form of an ANSI path; none for a path of MAX_PATH characters or more (never cut to
// another name that a save would then write) or one that does not convert.
std::optional<std::wstring> LinkFilePath(const std::string& ansi);

// IPersistFile::Load(path, STGM_READ); false when the object has no IPersistFile or the load fails.
bool LoadLinkFile(IUnknown* object, const std::wstring& path);
// IPersistFile::Save(path, remember = true).
bool SaveLinkFile(IUnknown* object, const std::wstring& path);

} // namespace lumox::system
