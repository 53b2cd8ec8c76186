#include "hostlib/system/link_file.h"

#include "framework/com/com_ptr.h"

#include <objidl.h>

namespace lumox::system {

std::optional<std::wstring> LinkFilePath(const std::string& ansi) {
    if (ansi.empty() || ansi.size() >= MAX_PATH || ansi.find('\0') != std::string::npos) return std::nullopt;
    wchar_t wide[MAX_PATH];
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide, MAX_PATH - 1);
    if (length <= 0) return std::nullopt;
    return std::wstring(wide, static_cast<std::size_t>(length));
}

bool LoadLinkFile(IUnknown* object, const std::wstring& path) {
    auto file = framework::ComPtr<IUnknown>(object).as<IPersistFile>(IID_IPersistFile);
    return file && SUCCEEDED(file->Load(path.c_str(), STGM_READ));
}

bool SaveLinkFile(IUnknown* object, const std::wstring& path) {
    auto file = framework::ComPtr<IUnknown>(object).as<IPersistFile>(IID_IPersistFile);
    return file && SUCCEEDED(file->Save(path.c_str(), TRUE));
}

} // namespace lumox::system
