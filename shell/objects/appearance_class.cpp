// Appearance: the window's shape, border style and icons, scale mode, caption and small icon.
#include "engine/binding/class_binding.h"
#include "engine/strings/string_record.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/settings_classes.h"
#include "shell/objects/settings_property.h"
#include "shell/objects/shell_services.h"

#include <array>

namespace lumox::objects {
namespace {

using package::SettingsRecord;

constexpr std::uint32_t kShapeMask = 2;

void WindowShape(PropertyCall& c) {
    const SettingsRecord* s = WritableSettings();
    if (s == nullptr) return;
    c.cell = s->windowShape == kShapeMask ? StringFromAnsi(c.engine, s->maskName) : Value::Integer(s->windowShape);
}
void SetWindowShape(PropertyCall& c) {
    SettingsRecord* s = WritableSettings();
    if (s == nullptr) return;
    if (c.cell.tag == TAG_INTEGER) {
        s->windowShape = static_cast<std::uint32_t>(c.cell.as.integer);
    } else if (c.cell.tag == TAG_STRING) {
        s->windowShape = kShapeMask;
        s->maskName = SettingsText(StringToAnsi(c.cell));
    } else {
        return;
    }
    ReapplyShape();
}

template <std::uint32_t SettingsRecord::*F>
void SetStyle(PropertyCall& c) {
    SettingsRecord* s = WritableSettings();
    if (s == nullptr || c.cell.tag != TAG_INTEGER) return;
    s->*F = static_cast<std::uint32_t>(c.cell.as.integer);
    ReapplyStyles();
}

void SetScaleMode(PropertyCall& c) {
    SettingsRecord* s = WritableSettings();
    if (s == nullptr || c.cell.tag != TAG_INTEGER) return;
    s->scaleMode = static_cast<std::uint32_t>(c.cell.as.integer);
    if (mainframe::CMainFrame* frame = CurrentFrame())
        SendMessageW(frame->handle(), mainframe::kMessageScaleMode, 0, static_cast<LPARAM>(s->scaleMode));
}

void Caption(PropertyCall& c) {
    if (const SettingsRecord* s = WritableSettings()) c.cell = StringFromAnsi(c.engine, s->caption);
}
void SetCaption(PropertyCall& c) {
    SettingsRecord* s = WritableSettings();
    if (s == nullptr || c.cell.tag != TAG_STRING) return;
    s->caption = SettingsText(StringToAnsi(c.cell));
    if (mainframe::CMainFrame* frame = CurrentFrame()) SetWindowTextA(frame->handle(), s->caption.c_str());
}

void NoIcon(PropertyCall&) {}
void SetIcon(PropertyCall& c) {
    mainframe::CMainFrame* frame = CurrentFrame();
    if (frame == nullptr || c.cell.tag != TAG_STRING) return;
    const std::string path = StringToAnsi(c.cell);
    auto icon = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    if (icon != nullptr) frame->replaceSmallIcon(icon);
}

constexpr Receiver kClass = Receiver::ClassObject;

constexpr std::array kMembers{
    Property("windowShape", WindowShape, SetWindowShape, kClass),
    Property("borderStyle", GetField<std::uint32_t, &SettingsRecord::borderStyle>, SetStyle<&SettingsRecord::borderStyle>, kClass),
    Property("borderIcons", GetField<std::uint32_t, &SettingsRecord::borderIcons>, SetStyle<&SettingsRecord::borderIcons>, kClass),
    Property("scaleMode", GetField<std::uint32_t, &SettingsRecord::scaleMode>, SetScaleMode, kClass),
    Property("caption", Caption, SetCaption, kClass),
    Property("icon", NoIcon, SetIcon, kClass),
};

constexpr std::array<GlobalConstant, 15> kConstants{{
    {"$WSRECTANGLE", 0}, {"$WSTRANSPARENT", 1},
    {"$BSNONE", 0x1}, {"$BSSINGLE", 0x10}, {"$BSRESIZABLE", 0x100}, {"$BSSMALLCAPTION", 0x1000},
    {"$BSHIDETASKBUTTON", 0x10000},
    {"$BIMAXIMIZE", 0x1}, {"$BIMINIMIZE", 0x10}, {"$BISYSTEMMENU", 0x100}, {"$BIHELP", 0x1000},
    {"$SMSHOWALL", 0x1}, {"$SMNORMAL", 0x10}, {"$SMNOBORDER", 0x2}, {"$SMSTRETCHFIT", 0x100},
}};

constexpr ClassDefinition kAppearance{
    .name = "_Appearance_",
    .text = "[object Appearance]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
    .constants = kConstants,
};

} // namespace

void RegisterAppearanceClass(Engine& engine) {
    BindClass(engine, kAppearance);
}

} // namespace lumox::objects
