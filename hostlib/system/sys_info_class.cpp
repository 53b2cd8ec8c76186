// Members answer their failure value (null, false or NaN) and never raise a script error. Texts
// cross as ANSI in the system code page.
#include "hostlib/system/sys_info_class.h"

#include "engine/binding/class_binding.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "hostlib/system/cpu_speed.h"
#include "hostlib/system/display_settings.h"
#include "hostlib/system/screen_saver.h"
#include "hostlib/system/session_exit.h"
#include "hostlib/system/system_calls.h"
#include "hostlib/system/windows_version_name.h"

#include <windows.h>

#include <array>
#include <string>

namespace lumox {
namespace {

using system::ActiveSystemCalls;

constexpr DWORD kComputerNameBuffer = 16;  // MAX_COMPUTERNAME_LENGTH + 1
constexpr DWORD kUserNameBuffer = 257;     // UNLEN + 1

template <UINT Flags>
void ExitMethod(MethodCall&) { system::ExitSession(ActiveSystemCalls(), Flags); }

void GetDisplaySettings(MethodCall& c) { c.result = system::DisplayModes(c.engine); }

bool Family95() {
    const auto facts = ActiveSystemCalls().versionFacts();
    return facts && facts->platformId == system::kPlatformWindows;
}

Value TextOrNull(Engine& engine, const char* text, bool ok) { return ok ? StringFromAnsi(engine, text) : Value::Null(); }

void ComputerName(PropertyCall& c) {
    // A name longer than the buffer fails (ERROR_BUFFER_OVERFLOW): null, never a cut name.
    char name[kComputerNameBuffer] = {};
    DWORD size = kComputerNameBuffer;
    c.cell = TextOrNull(c.engine, name, GetComputerNameA(name, &size) != 0);
}
void SetComputerName(PropertyCall& c) {
    if (c.cell.tag != TAG_STRING) return;
    const std::string name = StringToAnsi(c.cell);
    ActiveSystemCalls().setComputerName(name.substr(0, name.find('\0')));
}

void UserName(PropertyCall& c) {
    char name[kUserNameBuffer] = {};
    DWORD size = kUserNameBuffer;
    c.cell = TextOrNull(c.engine, name, GetUserNameA(name, &size) != 0);
}

void Version(PropertyCall& c) {
    const auto facts = ActiveSystemCalls().versionFacts();
    const auto name = facts ? system::WindowsVersionName(*facts) : std::nullopt;
    c.cell = name ? StringFromAnsi(c.engine, *name) : Value::Null();
}

template <UINT (WINAPI *Folder)(LPSTR, UINT)>
void FolderPath(PropertyCall& c) {
    char path[MAX_PATH + 1] = {};
    const UINT n = Folder(path, MAX_PATH);
    c.cell = n == 0 || n >= MAX_PATH ? Value::Boolean(false) : StringFromAnsi(c.engine, std::string_view(path, n));
}

template <LONG RECT::*Edge>
void WorkArea(PropertyCall& c) {
    RECT area{};
    c.cell = SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0) ? Value::Integer(area.*Edge) : Value::NaN();
}

// GlobalMemoryStatusEx: GlobalMemoryStatus caps both amounts at 2 GB - 1 in a 32-bit program.
template <DWORDLONG MEMORYSTATUSEX::*Amount>
void Memory(PropertyCall& c) {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    c.cell = GlobalMemoryStatusEx(&status) ? Value::Integer(static_cast<std::int64_t>(status.*Amount)) : Value::Null();
}

void CpuSpeed(PropertyCall& c) {
    const auto mhz = system::MeasureCpuSpeed(ActiveSystemCalls());
    c.cell = mhz ? Value::Number(*mhz) : Value::NaN();
}

void ScreenSaver(PropertyCall& c) {
    const auto path = system::ScreenSaverPath(Family95());
    c.cell = path ? StringFromAnsi(c.engine, *path) : Value::Null();
}
void SetScreenSaver(PropertyCall& c) {
    system::SetScreenSaverPath(StringToAnsi(ToString(c.engine, c.cell)), Family95());
}

void ScreenSaverActive(PropertyCall& c) {
    BOOL active = FALSE;
    c.cell = SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0) ? Value::Boolean(active != FALSE) : Value::Null();
}
void SetScreenSaverActive(PropertyCall& c) {
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, ToBoolean(c.cell) ? TRUE : FALSE, nullptr, SPIF_SENDCHANGE);
}

void ScreenSaverTimeout(PropertyCall& c) {
    UINT seconds = 0;
    c.cell = SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0) ? Value::Integer(seconds) : Value::Null();
}
void SetScreenSaverTimeout(PropertyCall& c) {
    SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, static_cast<UINT>(ToInt32(c.engine, c.cell)), nullptr, SPIF_SENDCHANGE);
}

void DisplaySetting(PropertyCall& c) { c.cell = system::CurrentDisplayMode(c.engine); }
void SetDisplaySetting(PropertyCall& c) { system::ChangeDisplayMode(c.engine, c.cell); }

constexpr Receiver kClassObject = Receiver::ClassObject;
constexpr std::array kMembers{
    Method("powerOff", ExitMethod<EWX_POWEROFF>, kClassObject),
    Method("logOff", ExitMethod<EWX_LOGOFF>, kClassObject),
    Method("reboot", ExitMethod<EWX_REBOOT>, kClassObject),
    Method("shutdown", ExitMethod<EWX_SHUTDOWN>, kClassObject),
    Method("getDisplaySettings", GetDisplaySettings, kClassObject),
    Property("computerName", ComputerName, SetComputerName, kClassObject),
    Getter("userName", UserName, kClassObject),
    Getter("version", Version, kClassObject),
    Getter("sysDir", FolderPath<GetSystemDirectoryA>, kClassObject),
    Getter("winDir", FolderPath<GetWindowsDirectoryA>, kClassObject),
    Getter("workareaTop", WorkArea<&RECT::top>, kClassObject),
    Getter("workareaLeft", WorkArea<&RECT::left>, kClassObject),
    Getter("workareaBottom", WorkArea<&RECT::bottom>, kClassObject),
    Getter("workareaRight", WorkArea<&RECT::right>, kClassObject),
    Getter("totalPhysMemory", Memory<&MEMORYSTATUSEX::ullTotalPhys>, kClassObject),
    Getter("availPhysMemory", Memory<&MEMORYSTATUSEX::ullAvailPhys>, kClassObject),
    Getter("cpuSpeed", CpuSpeed, kClassObject),
    Property("screenSaver", ScreenSaver, SetScreenSaver, kClassObject),
    Property("screenSaverActive", ScreenSaverActive, SetScreenSaverActive, kClassObject),
    Property("screenSaverTimeout", ScreenSaverTimeout, SetScreenSaverTimeout, kClassObject),
    Property("displaySetting", DisplaySetting, SetDisplaySetting, kClassObject),
};

// Only a class object: new SysInfo() and SysInfo() give a value without an instance.
constexpr ClassDefinition kSysInfo{
    .name = "SysInfo",
    .text = "[object SysInfo]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
};

} // namespace

void RegisterSysInfoClass(Engine& engine) { BindClass(engine, kSysInfo); }

} // namespace lumox
