// The registration list of native classes. Each class has one registration routine that interns
// its names, makes its NativeClass, and binds its class object (and constants) to globals. A new
// engine runs the routines in the fixed order below, which also fixes the order in which their
// names are interned. The built-in classes fill their entries from engine/builtins; the program
// that embeds the engine supplies the host entries, so the engine depends on neither.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <string_view>

namespace lumox {

struct Engine;
struct NativeClass;

using ClassRegistration = void (*)(Engine& engine);

// Positions in the registration order (the globals each one binds).
enum RegistrationSlot : std::uint8_t {
    REG_GLOBAL_FUNCTIONS,   // NaN, Infinity, parseInt, parseFloat, escape, unescape, isNaN, isFinite, trace
    REG_DATE,
    REG_FOLDER,             // also bound as File
    REG_DRIVE,
    REG_STREAM,             // Stream, FileStream
    REG_STRING_STREAM,
    REG_MATH,
    REG_REGEXP,
    REG_ARRAY,
    REG_BOOLEAN,
    REG_FUNCTION,
    REG_NUMBER,
    REG_STRING,
    REG_OBJECT,
    REG_ACTIVEX_OBJECT,
    REG_ENUMERATOR,
    REG_REG_KEY,
    REG_REG_VALUE,
    REG_INI,
    REG_DIALOGS,
    REG_FONT_OBJECT,
    REG_SHELL,
    REG_SHORTCUT,
    REG_URL_SHORTCUT,
    REG_MCI,
    REG_CREATE_CONTROL,
    REG_FLASH_PLAYER,
    REG_MOVIE_CLIP,
    REG_APPLICATION_FUNCTIONS,  // getMainWnd ... _call, the URI functions
    REG_WINDOW,
    REG_MAIL,
    REG_SEND_MAIL,
    REG_RECV_MAIL,
    REG_INET,
    REG_IP_CONFIG,
    REG_SYS_INFO,
    REG_SOCKET,
    REG_MENU,
    REG_APPLICATION,
    REG_SPLASH_WND,
    REG_SPLASH2,
    REG_IMAGE,
    REG_PRINTER,
    REG_PCONN,
    REG_DIRECTX,
    REG_DLL,                // DllParam, Dll
    REG_SOUND,
    REG_ENCRYPTION,
    REG_DISK_INFO,
    REG_DESKTOP_TOY,
    REG_DATA_FILE,
    REG_FORM,
    REG_STRUCT,             // Struct, StructArray
    REG_SCRIPT_HOST,
    REG_SLOT_COUNT
};

struct ClassRegistry {
    ClassRegistration entries[REG_SLOT_COUNT] = {};
};

// The process-wide list used by engines created without a list of their own.
ClassRegistry& DefaultClassRegistry();
void RegisterClass(RegistrationSlot slot, ClassRegistration routine);

// Runs every filled entry in order (engine creation).
void RunRegistrations(Engine& engine, const ClassRegistry& registry);

// Binds a class object (WrapInstance with a null instance) to the global `name`.
void BindClassObject(Engine& engine, std::string_view name, NativeClass* cls);
// A global function: a class with only `call`, bound under the function's name.
using GlobalFunction = void (*)(Engine& engine, NativeClass* cls, void* instance, Value& result, Value* args);
NativeClass* BindGlobalFunction(Engine& engine, std::string_view name, GlobalFunction function);

// True when value is a TAG_NATIVE whose class is the class held by the global `className`.
bool IsInstanceOf(Engine& engine, const Value& value, std::string_view className);

} // namespace lumox
