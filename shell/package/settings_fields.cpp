/*
 * Ties each field of SettingsRecord to a name, a kind and a pointer to its member, in the order
 * the bytes are laid out. parseSettings and serializeSettings both walk this one table through
 * settingsFields(), so reading and writing cannot disagree about the order. The small builder
 * functions set only the member pointer that fits the kind and leave the others null, so kind must
 * be checked before a pointer is used.
 */
#include "shell/package/settings_fields.h"

namespace lumox::package {
namespace {

using Kind = SettingsField::Kind;
using S = SettingsRecord;

// With fieldBytes left at 0 parseSettings reads the text without a field limit; with kPathField it
// keeps at most 259 bytes.
constexpr SettingsField text(const char* name, std::string S::*member, std::size_t fieldBytes = 0) {
    return {name, Kind::Text, member, nullptr, nullptr, nullptr, fieldBytes};
}
constexpr SettingsField number16(const char* name, std::uint16_t S::*member) {
    return {name, Kind::Number16, nullptr, member, nullptr, nullptr, 0};
}
constexpr SettingsField number32(const char* name, std::uint32_t S::*member) {
    return {name, Kind::Number32, nullptr, nullptr, member, nullptr, 0};
}
constexpr SettingsField font(const char* name, FontRecord S::*member) {
    return {name, Kind::Font, nullptr, nullptr, nullptr, member, 0};
}
// Has no member pointer at all, so code that walks the table must handle this kind before it
// touches a member.
constexpr SettingsField zero32() { return {"", Kind::Zero32}; }

// An entry's place here is its place in the bytes. Moving, adding or removing one changes the
// format of both the packaged "ST" and the options already saved in profiles.
constexpr SettingsField kFields[] = {
    text("applicationName", &S::applicationName),
    text("description", &S::description),
    text("companyName", &S::companyName),
    text("copyright", &S::copyright),
    text("trademarks", &S::trademarks),
    text("comments", &S::comments),
    text("version", &S::version),
    number32("windowShape", &S::windowShape),
    number32("borderStyle", &S::borderStyle),
    number32("borderIcons", &S::borderIcons),
    number32("scaleMode", &S::scaleMode),
    text("maskName", &S::maskName, kPathField),
    text("caption", &S::caption, kPathField),
    number32("windowSize", &S::windowSize),
    number16("width", &S::width),
    number16("height", &S::height),
    number32("position", &S::position),
    number16("x", &S::x),
    number16("y", &S::y),
    number32("keepRatio", &S::keepRatio),
    number32("leftButton", &S::leftButton),
    number32("rightButton", &S::rightButton),
    number32("keyPress", &S::keyPress),
    number32("exitKeys", &S::exitKeys),
    number32("systemLocks", &S::systemLocks),
    number16("hotKeyCode", &S::hotKeyCode),
    number16("hotKeyModifiers", &S::hotKeyModifiers),
    number32("contextMenu", &S::contextMenu),
    number32("behaviour", &S::behaviour),
    number32("miscFlags", &S::miscFlags),
    number32("backgroundColour", &S::backgroundColour),
    text("helpFile", &S::helpFile, kPathField),
    zero32(),
    text("linkText", &S::linkText),
    text("linkTarget", &S::linkTarget),
    text("mailText", &S::mailText),
    text("mailTarget", &S::mailTarget),
    number32("linkColour", &S::linkColour),
    number32("mailColour", &S::mailColour),
    font("linkFont", &S::linkFont),
    font("mailFont", &S::mailFont),
    number32("aboutFlags", &S::aboutFlags),
    number32("reserved43", &S::reserved43),
    text("pictureFile", &S::pictureFile, kPathField),
    zero32(),
    text("reserved46", &S::reserved46, kPathField),
};

// 44 named fields and 2 reserved ones. This catches a lost or extra entry, but not two entries
// that changed places.
static_assert(std::size(kFields) == 46, "the settings record has 46 fields");

} // namespace

std::span<const SettingsField> settingsFields() { return kFields; }

const SettingsField* findSettingsField(std::string_view name) {
    // The reserved entries have "" as their name, so without this check an empty name would match
    // the first of them and return a field without a member.
    if (name.empty()) return nullptr;
    for (const auto& field : kFields) {
        if (name == field.name) return &field;
    }
    return nullptr;
}

} // namespace lumox::package
