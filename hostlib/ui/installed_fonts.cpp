/*
 * Lists installed font names by letting EnumFontFamiliesExA call CollectFullName once per entry,
 * with a Collected on the caller's stack passed through the LPARAM. The enumeration ends before
 * the function returns, so that pointer stays valid throughout.
 */
#include "hostlib/ui/installed_fonts.h"

#include "framework/handles/unique_handle.h"
#include "hostlib/ui/font_record.h"

#include <windows.h>

#include <cstring>
#include <utility>

namespace lumox::ui {
namespace {

struct Collected {
    std::vector<std::string> names;
    bool complete = true;
};

// Called by the system: no exception may leave it, so a failed allocation ends the walk.
int CALLBACK CollectFullName(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
    auto& collected = *reinterpret_cast<Collected*>(data);
    const auto* entry = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
    const auto* name = reinterpret_cast<const char*>(entry->elfFullName);
    try {
        collected.names.emplace_back(name, strnlen(name, LF_FULLFACESIZE));
    } catch (...) {
        collected.complete = false;
        return 0;
    }
    return 1;
}

} // namespace

std::optional<std::vector<std::string>> InstalledFontNames(std::uint8_t charSet, const std::string& faceName) {
    // Up to 31 bytes leave the last byte of the zeroed lfFaceName as the NUL.
    if (faceName.size() > kFaceNameChars) return std::nullopt;
    LOGFONTA wanted{};
    wanted.lfCharSet = charSet;
    std::memcpy(wanted.lfFaceName, faceName.data(), faceName.size());
    Collected collected;
    const framework::WindowDC screen(nullptr);
    if (screen.get() == nullptr) return std::nullopt;
    EnumFontFamiliesExA(screen.get(), &wanted, CollectFullName, reinterpret_cast<LPARAM>(&collected), 0);
    // A walk cut short is reported as none, not as a shorter list; no match gives an empty vector.
    if (!collected.complete) return std::nullopt;
    return std::move(collected.names);
}

} // namespace lumox::ui
