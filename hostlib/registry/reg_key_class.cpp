// A RegKey owns its key handle and closes it when the object is destroyed. Every member that
// opens another key closes it before returning unless a new RegKey takes it over. A failed
// registry call leaves the system's text for its code in the engine's error buffer and the
// member answers its failure value (null, false, undefined or 0.0); no script error is raised.
#include "hostlib/registry/reg_key_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/builtins/date/calendar.h"
#include "engine/strings/string_record.h"
#include "framework/handles/unique_handle.h"
#include "hostlib/common/system_message.h"
#include "hostlib/registry/reg_key_path.h"
#include "hostlib/registry/reg_value_class.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace lumox {
namespace {

using framework::UniqueRegistryKey;
using registry::Bytes;
using registry::Root;

struct RegKeyRecord {
    UniqueRegistryKey key;
    bool created = false;  // made by `create` and new then
};

// `create` takes its access as an index into this table; any other index gives KEY_ALL_ACCESS.
constexpr std::array<REGSAM, 10> kCreateAccess{
    KEY_ALL_ACCESS, KEY_CREATE_LINK, KEY_CREATE_SUB_KEY, KEY_ENUMERATE_SUB_KEYS, KEY_EXECUTE,
    KEY_NOTIFY,     KEY_QUERY_VALUE, KEY_READ,           KEY_SET_VALUE,          KEY_WRITE,
};
// Sub-key names are at most 255 characters.
constexpr DWORD kSubKeyNameBuffer = 261;

HKEY RootKey(Root root) {
    switch (root) {
    case Root::ClassesRoot: return HKEY_CLASSES_ROOT;
    case Root::CurrentUser: return HKEY_CURRENT_USER;
    case Root::LocalMachine: return HKEY_LOCAL_MACHINE;
    case Root::Users: return HKEY_USERS;
    case Root::PerformanceData: return HKEY_PERFORMANCE_DATA;
    case Root::CurrentConfig: return HKEY_CURRENT_CONFIG;
    case Root::DynData: return HKEY_DYN_DATA;
    }
    return nullptr;
}

// True on success; otherwise the system's text for the code goes into the error buffer.
bool Succeeded(Engine& engine, LSTATUS status) {
    if (status == ERROR_SUCCESS) return true;
    SetSystemErrorText(engine, DWORD(status));
    return false;
}

HKEY KeyOf(void* instance) { return static_cast<RegKeyRecord*>(instance)->key.get(); }
HKEY KeyOf(MethodCall& c) { return KeyOf(c.instance); }

// The key a path starts from and its sub-key: a root named in the path, or the receiving key
// (none on the class object).
struct ResolvedPath {
    HKEY base;
    std::string subKey;
};
std::optional<ResolvedPath> Resolve(void* instance, const std::string& path) {
    registry::KeyPath parsed = registry::ParseKeyPath(path);
    if (parsed.root) return ResolvedPath{RootKey(*parsed.root), std::move(parsed.subKey)};
    if (instance == nullptr) return std::nullopt;
    return ResolvedPath{KeyOf(instance), std::move(parsed.subKey)};
}

Value NewKey(Engine& engine, NativeClass* cls, UniqueRegistryKey key, bool created) {
    Value result;
    WrapInstance(engine, result, cls, new RegKeyRecord{std::move(key), created});
    return result;
}

// open(path, mask) on an instance, on the class object, and as new RegKey(path, mask).
Value OpenKey(Engine& engine, NativeClass* cls, void* instance, const Value* args) {
    const auto path = AnsiArgument(args, 1);
    if (!path) return Value::Null();
    const auto resolved = Resolve(instance, *path);
    if (!resolved) return Value::Null();
    const REGSAM mask = REGSAM(IntegerArgument(args, 2).value_or(KEY_ALL_ACCESS));
    HKEY opened = nullptr;
    if (!Succeeded(engine, RegOpenKeyExA(resolved->base, resolved->subKey.c_str(), 0, mask, &opened))) {
        return Value::Null();
    }
    return NewKey(engine, cls, UniqueRegistryKey(opened), false);
}

void Open(MethodCall& c) { c.result = OpenKey(c.engine, c.cls, c.instance, c.args); }

void Create(MethodCall& c) {
    c.result = Value::Null();
    const auto path = c.ansi(1);
    if (!path) return;
    const auto resolved = Resolve(c.instance, *path);
    if (!resolved) return;
    std::string keyClass = c.ansi(2).value_or("REG_SZ");
    const auto index = c.integer(3);
    const REGSAM mask = index && *index >= 0 && *index < std::int64_t(kCreateAccess.size()) ? kCreateAccess[*index]
                                                                                            : KEY_ALL_ACCESS;
    HKEY made = nullptr;
    DWORD disposition = 0;
    if (!Succeeded(c.engine, RegCreateKeyExA(resolved->base, resolved->subKey.c_str(), 0, keyClass.data(),
                                             REG_OPTION_NON_VOLATILE, mask, nullptr, &made, &disposition))) {
        return;
    }
    c.result = NewKey(c.engine, c.cls, UniqueRegistryKey(made), disposition == REG_CREATED_NEW_KEY);
}

void DeleteKey(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto path = c.ansi(1);
    if (!path) return;
    const auto resolved = Resolve(c.instance, *path);
    if (!resolved) return;
    c.result = Value::Boolean(Succeeded(c.engine, RegDeleteKeyA(resolved->base, resolved->subKey.c_str())));
}

void DeleteValue(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (const auto name = c.ansi(1)) c.result = Value::Boolean(Succeeded(c.engine, RegDeleteValueA(KeyOf(c), name->c_str())));
}

void GetSubkeyNames(MethodCall& c) {
    ArrayRecord* names = NewArray(c.engine);
    c.result = Value::Array(names);
    DWORD count = 0;
    if (!Succeeded(c.engine, RegQueryInfoKeyA(KeyOf(c), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr))) {
        return;
    }
    for (DWORD i = 0; i < count; ++i) {
        char name[kSubKeyNameBuffer];
        DWORD length = kSubKeyNameBuffer;
        const LSTATUS status = RegEnumKeyExA(KeyOf(c), i, name, &length, nullptr, nullptr, nullptr, nullptr);
        ArrayPut(c.engine, names, i, Succeeded(c.engine, status) ? StringFromAnsi(c.engine, name, length) : Value::Undefined());
    }
}

// The longest value name and data of the key, each with room for a terminator.
struct ValueSizes {
    DWORD name = 1;
    DWORD data = 1;
};

// Value `index` of the key, read again with larger buffers while the value outgrows them
// (another program may write it between the size query and the read); none when it is gone.
std::optional<RegValueRecord> EnumeratedValue(Engine& engine, HKEY key, DWORD index, ValueSizes sizes) {
    std::string name;
    Bytes data;
    for (;;) {
        name.assign(sizes.name, '\0');
        data.assign(sizes.data, 0);
        DWORD nameLength = sizes.name;
        DWORD dataSize = sizes.data;
        DWORD type = 0;
        const LSTATUS status =
            RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
        if (status == ERROR_SUCCESS) {
            name.resize(std::min(nameLength, sizes.name));
            data.resize(std::min(dataSize, sizes.data));
            return RegValueRecord{std::move(name), type, std::move(data)};
        }
        if (status != ERROR_MORE_DATA) {
            Succeeded(engine, status);
            return std::nullopt;
        }
        sizes.name = std::max(sizes.name * 2, nameLength + 1);
        sizes.data = std::max(sizes.data * 2, dataSize + 1);
    }
}

void GetValues(MethodCall& c) {
    ArrayRecord* values = NewArray(c.engine);
    c.result = Value::Array(values);
    DWORD count = 0;
    DWORD longestName = 0;
    DWORD longestData = 0;
    if (!Succeeded(c.engine, RegQueryInfoKeyA(KeyOf(c), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                              &longestName, &longestData, nullptr, nullptr))) {
        return;
    }
    const ValueSizes sizes{longestName + 1, longestData + 1};
    for (DWORD i = 0; i < count; ++i) {
        std::optional<RegValueRecord> value = EnumeratedValue(c.engine, KeyOf(c), i, sizes);
        ArrayPut(c.engine, values, i, value ? NewRegValueObject(c.engine, std::move(*value)) : Value::Undefined());
    }
}

// The size is asked first; a value that grew since is read again with the size it reports.
void GetValue(MethodCall& c) {
    c.result = Value::Null();
    const std::optional<std::string> name = c.ansi(1);
    const char* valueName = name ? name->c_str() : nullptr;
    DWORD type = 0;
    DWORD size = 0;
    if (!Succeeded(c.engine, RegQueryValueExA(KeyOf(c), valueName, nullptr, &type, nullptr, &size))) return;
    Bytes data;
    for (;;) {
        data.assign(std::max<DWORD>(size, 1), 0);
        size = DWORD(data.size());
        const LSTATUS status = RegQueryValueExA(KeyOf(c), valueName, nullptr, &type, data.data(), &size);
        if (status == ERROR_SUCCESS) break;
        if (status != ERROR_MORE_DATA) {
            Succeeded(c.engine, status);
            return;
        }
        size = std::max<DWORD>(size, DWORD(data.size()) * 2);
    }
    data.resize(std::min<std::size_t>(size, data.size()));
    c.result = NewRegValueObject(c.engine, RegValueRecord{name, type, std::move(data)});
}

void Write(MethodCall& c) {
    c.result = Value::Boolean(false);
    const Value* argument = c.arg(1);
    const RegValueRecord* value = argument != nullptr ? RegValueOf(*argument) : nullptr;
    if (value == nullptr || !value->data) return;
    Bytes data = *value->data;
    if (value->type == registry::kTypeMultiString) registry::EndAsStringList(data);
    const DWORD size = DWORD(data.size());
    // The system looks at the byte after a string's data and counts a 0 found there as its
    // terminator: one is always there, so a text is stored with its 0 whatever lies beyond.
    data.push_back(0);
    c.result = Value::Boolean(Succeeded(c.engine, RegSetValueExA(KeyOf(c), value->name ? value->name->c_str() : nullptr,
                                                                 0, value->type, data.data(), size)));
}

void Clone(MethodCall& c) {
    c.result = Value::Null();
    HKEY opened = nullptr;
    if (!Succeeded(c.engine, RegOpenKeyExA(KeyOf(c), nullptr, 0, KEY_ALL_ACCESS, &opened))) return;
    c.result = NewKey(c.engine, c.cls, UniqueRegistryKey(opened), false);
}

// The class's length is asked first; a class that grew since is asked again with more room.
void ClassName(PropertyCall& c) {
    c.cell = Value::Undefined();
    const HKEY key = KeyOf(c.instance);
    DWORD length = 0;
    if (!Succeeded(c.engine, RegQueryInfoKeyA(key, nullptr, &length, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr))) {
        return;
    }
    std::string text;
    for (DWORD room = length + 1;;) {
        text.assign(room, '\0');
        length = room;
        const LSTATUS status = RegQueryInfoKeyA(key, text.data(), &length, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_SUCCESS) break;
        if (status != ERROR_MORE_DATA) {
            Succeeded(c.engine, status);
            return;
        }
        room = std::max(room * 2, length + 1);
    }
    text.resize(std::min<std::size_t>(length, text.size()));
    c.cell = StringFromAnsi(c.engine, text);
}

void NewCreated(PropertyCall& c) { c.cell = Value::Boolean(c.self<RegKeyRecord>().created); }

// Milliseconds since 1970 from the key's FILETIME (100-ns steps since 1601).
void LastWriteTime(PropertyCall& c) {
    c.cell = Value::Number(0.0);
    FILETIME written{};
    if (!Succeeded(c.engine, RegQueryInfoKeyA(KeyOf(c.instance), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr, &written))) {
        return;
    }
    const std::uint64_t ticks = std::uint64_t(written.dwHighDateTime) << 32 | written.dwLowDateTime;
    const double epoch1601 = date::MakeDate(date::MakeDay(1601, 0, 1), 0);
    c.cell = Value::Number(double(ticks / 10000) + epoch1601);
}

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = OpenKey(engine, cls, nullptr, args);
}
void Destroy(NativeClass*, void* instance) { delete static_cast<RegKeyRecord*>(instance); }

constexpr std::array kMembers{
    Method("open", Open, Receiver::Both),
    Method("create", Create, Receiver::Both),
    Method("deleteKey", DeleteKey, Receiver::Both),
    Method("deleteValue", DeleteValue),
    Method("getSubkeyNames", GetSubkeyNames),
    Method("getValues", GetValues),
    Method("getValue", GetValue),
    Method("write", Write),
    Method("clone", Clone),
    Getter("className", ClassName),
    Getter("newCreated", NewCreated),
    Getter("lastWriteTime", LastWriteTime),
};

// new RegKey(path, mask) and RegKey(path, mask) open a key as RegKey.open does.
constexpr ClassDefinition kRegKey{
    .name = "RegKey",
    .text = "[object RegKey]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
};

} // namespace

void RegisterRegKeyClass(Engine& engine) { BindClass(engine, kRegKey); }

} // namespace lumox
