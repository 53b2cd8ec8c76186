// SysTray: the notification icon's record as properties, add/remove/showBalloonTip, and the five
// mouse handlers (kept in globals of the script context, tray_icon.h).
#include "engine/binding/class_binding.h"
#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"
#include "shell/objects/desktop_classes.h"
#include "shell/objects/shell_globals.h"
#include "shell/objects/shell_services.h"
#include "shell/objects/tray_icon.h"

#include <array>
#include <cmath>
#include <string>

namespace lumox::objects {
namespace {

constexpr Receiver kClass = Receiver::ClassObject;
// The balloon's information flags (NIIF_INFO, NIIF_WARNING, NIIF_ERROR).
constexpr int kBalloonInfo = 1, kBalloonWarning = 2, kBalloonError = 3;

void Add(MethodCall& c) { c.result = Value::Boolean(AddTrayIcon()); }
void Remove(MethodCall& c) { c.result = Value::Boolean(RemoveTrayIcon()); }
void ShowBalloonTip(MethodCall& c) { c.result = Value::Boolean(ShowTrayBalloon()); }

// Converts values of any type, so a script may assign 5 to a text property and it is kept as "5".
std::string TextOf(Engine& engine, const Value& value) { return StringToAnsi(ToString(engine, value)); }

template <std::string TrayIconRecord::*Field>
void GetText(PropertyCall& c) { c.cell = StringFromAnsi(c.engine, TrayIcon().*Field); }
// Changes the record and leaves the icon on screen alone; of the text properties, tip alone calls
// UpdateTrayIcon.
template <std::string TrayIconRecord::*Field>
void SetText(PropertyCall& c) { TrayIcon().*Field = TextOf(c.engine, c.cell); }

void GetTip(PropertyCall& c) { c.cell = StringFromAnsi(c.engine, TrayIcon().tip); }
// The record is changed first, since UpdateTrayIcon takes no argument and has to find the new tip
// there.
void SetTip(PropertyCall& c) {
    TrayIcon().tip = TextOf(c.engine, c.cell);
    UpdateTrayIcon();
}

void WriteOnly(PropertyCall&) {}

void SetIcon(PropertyCall& c) {
    // A value that is no string leaves the present icon, whereas a string that can't be loaded
    // replaces it with null.
    if (c.cell.tag != TAG_STRING) return;
    const std::string path = StringToAnsi(c.cell);
    // Loaded without LR_SHARED, so this handle is a separate one that has to be destroyed once it
    // is no longer used.
    HICON icon = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    // A file that is no icon leaves no icon set: the shell has nothing to show.
    ReplaceTrayIcon(icon);
}

void GetTimeout(PropertyCall& c) { c.cell = Value::Integer(TrayIcon().balloonTimeout); }
// Integers are kept as they are and finite doubles are converted. NaN and the infinities have no
// integer value, so they are ignored like the other types and the old timeout stays.
void SetTimeout(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) TrayIcon().balloonTimeout = c.cell.as.integer;
    else if (c.cell.tag == TAG_DOUBLE && std::isfinite(c.cell.as.real)) TrayIcon().balloonTimeout = TruncateToInt64(c.cell.as.real);
}

void SetBalloonIcon(PropertyCall& c) {
    if (c.cell.tag != TAG_STRING) return;
    const std::string word = StringToAnsi(c.cell);
    // Letter case doesn't matter, so "Warning" gives 2. An unknown word resets the flag to 0, a
    // balloon without an icon, rather than keeping the previous one.
    int flag = 0;
    if (_stricmp(word.c_str(), "info") == 0) flag = kBalloonInfo;
    else if (_stricmp(word.c_str(), "warning") == 0) flag = kBalloonWarning;
    else if (_stricmp(word.c_str(), "error") == 0) flag = kBalloonError;
    TrayIcon().balloonIcon = flag;
}

void GetDefaultHandler(PropertyCall& c) { c.cell = Value::Boolean(TrayIcon().useDefaultHandler); }
void SetDefaultHandler(PropertyCall& c) { TrayIcon().useDefaultHandler = ToBoolean(c.cell); }

template <int Index>
void GetHandler(PropertyCall& c) {
    const Value& handler = ShellGlobal(c.engine, kTrayHandlerGlobals[Index]);
    // The global is an ordinary slot that may hold something else; a value that is no function
    // reads as undefined.
    c.cell = handler.tag == TAG_FUNCTION ? handler : Value::Undefined();
}
template <int Index>
void SetHandler(PropertyCall& c) {
    // Values that are no function are dropped, so assigning null or undefined doesn't remove a
    // handler: the earlier function stays in force.
    if (c.cell.tag == TAG_FUNCTION) ShellGlobal(c.engine, kTrayHandlerGlobals[Index]) = c.cell;
}

// The handler numbers 0 to 4 index kTrayHandlerGlobals, so the order of the names there and the
// numbers here must agree. A swap would store a left-click handler in another event's global.
constexpr std::array kMembers{
    Method("add", Add, kClass),
    Method("remove", Remove, kClass),
    Method("showBalloonTip", ShowBalloonTip, kClass),
    Property("tip", GetTip, SetTip, kClass),
    Property("icon", WriteOnly, SetIcon, kClass),
    Property("balloonTip", GetText<&TrayIconRecord::balloonTip>, SetText<&TrayIconRecord::balloonTip>, kClass),
    Property("balloonTitle", GetText<&TrayIconRecord::balloonTitle>, SetText<&TrayIconRecord::balloonTitle>, kClass),
    Property("balloonTimeout", GetTimeout, SetTimeout, kClass),
    Property("balloonIcon", WriteOnly, SetBalloonIcon, kClass),
    Property("useDefaultHandler", GetDefaultHandler, SetDefaultHandler, kClass),
    Property("onMouseMove", GetHandler<0>, SetHandler<0>, kClass),
    Property("onLClicked", GetHandler<1>, SetHandler<1>, kClass),
    Property("onRClicked", GetHandler<2>, SetHandler<2>, kClass),
    Property("onLDblClicked", GetHandler<3>, SetHandler<3>, kClass),
    Property("onRDblClicked", GetHandler<4>, SetHandler<4>, kClass),
};

constexpr ClassDefinition kSysTray{
    .name = "_Tray_",
    .text = "[object SysTray]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
};

} // namespace

void RegisterSysTrayClass(Engine& engine) { BindClass(engine, kSysTray); }

} // namespace lumox::objects
