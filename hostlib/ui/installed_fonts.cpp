#include "hostlib/ui/installed_fonts.h"

#include "framework/handles/unique_handle.h"
#include "hostlib/ui/font_record.h"

#include <windows.h>

#include <cstring>

namespace lumox::ui {
namespace {

int CALLBACK CollectFullName(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
    const auto* entry = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
    const auto* name = reinterpret_cast<const char*>(entry->elfFullName);
    reinterpret_cast<std::vector<std::string>*>(data)->emplace_back(name, strnlen(name, LF_FULLFACESIZE));
    return 1;
}

} // namespace

std::optional<std::vector<std::string>> InstalledFontNames(std::uint8_t charSet, const std::string& faceName) {
    if (faceName.size() > kFaceNameChars) return std::nullopt;
    LOGFONTA wanted{};
    wanted.lfCharSet = charSet;
    std::memcpy(wanted.lfFaceName, faceName.data(), faceName.size());
    std::vector<std::string> names;
    const framework::WindowDC screen(nullptr);
    if (screen.get() == nullptr) return std::nullopt;
    EnumFontFamiliesExA(screen.get(), &wanted, CollectFullName, reinterpret_cast<LPARAM>(&names), 0);
    return names;
}

} // namespace lumox::ui
