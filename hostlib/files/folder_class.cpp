// A Folder object holds the normalised full path it was made on and whether that path was a
// directory then (fixed for the object's life). Members report failure through their result,
// never by a script error; setters fail silently. Paths cross as ANSI text.
#include "hostlib/files/folder_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/builtins/date/date_class.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "framework/handles/unique_handle.h"
#include "hostlib/files/disk_space.h"
#include "hostlib/files/file_time.h"
#include "hostlib/files/folder_path.h"
#include "hostlib/files/folder_tree.h"
#include "hostlib/files/wildcard_match.h"

#include <windows.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace lumox {
namespace {

using namespace files;
using framework::UniqueKernelHandle;

struct Folder {
    std::string path;
    bool isFolder;
};

Folder& F(PropertyCall& c) { return c.self<Folder>(); }
Folder& F(MethodCall& c) { return c.self<Folder>(); }

Value Text(Engine& engine, std::string_view ansi) { return StringFromAnsi(engine, ansi); }

// A path argument that the class can pass on: a string short enough, without NUL.
std::optional<std::string> PathArgument(MethodCall& c, std::int64_t i) {
    std::optional<std::string> path = c.ansi(i);
    if (!path || path->empty() || path->size() > kMaxPathLength || path->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return path;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// ---- file times ----

enum class TimeKind { Created, LastAccessed, LastModified };

std::optional<std::uint64_t> ReadFileTime(const Folder& f, TimeKind kind) {
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (f.isFolder ? FILE_FLAG_BACKUP_SEMANTICS : 0);
    // No sharing: a file that another handle holds open yields the failure value.
    const UniqueKernelHandle file(CreateFileA(f.path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, flags, nullptr));
    FILETIME created{}, accessed{}, modified{};
    if (!file || !GetFileTime(file.get(), &created, &accessed, &modified)) return std::nullopt;
    const FILETIME& time = kind == TimeKind::Created ? created : kind == TimeKind::LastAccessed ? accessed : modified;
    return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void WriteFileTime(const Folder& f, TimeKind kind, std::uint64_t units) {
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (f.isFolder ? FILE_FLAG_BACKUP_SEMANTICS : 0);
    const UniqueKernelHandle file(CreateFileA(f.path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!file) return;
    FILETIME time;
    time.dwLowDateTime = DWORD(units);
    time.dwHighDateTime = DWORD(units >> 32);
    SetFileTime(file.get(), kind == TimeKind::Created ? &time : nullptr, kind == TimeKind::LastAccessed ? &time : nullptr,
                kind == TimeKind::LastModified ? &time : nullptr);
}

// The FILETIME of a date given as an integer, a float or a Date object; none for anything else and
// for dates a FILETIME cannot hold.
std::optional<std::uint64_t> FileTimeOfValue(Engine& engine, const Value& v) {
    if (v.tag == TAG_INTEGER) return FileTimeOfMilliseconds(v.as.integer);
    if (v.tag == TAG_DOUBLE) return FileTimeOfMilliseconds(v.as.real);
    if (const std::optional<double> time = DateTimeValue(engine, v)) return FileTimeOfMilliseconds(*time);
    return std::nullopt;
}

template <TimeKind Kind>
void GetTime(PropertyCall& c) {
    const std::optional<std::uint64_t> units = ReadFileTime(F(c), Kind);
    if (units) c.cell = Value::Integer(MillisecondsOfFileTime(*units));
    else c.cell = Kind == TimeKind::Created ? Value::NaN() : Value::Boolean(false);
}
template <TimeKind Kind>
void SetTime(PropertyCall& c) {
    if (const std::optional<std::uint64_t> units = FileTimeOfValue(c.engine, c.cell)) WriteFileTime(F(c), Kind, *units);
}

// ---- properties ----

void Attributes(PropertyCall& c) {
    const DWORD attributes = GetFileAttributesA(F(c).path.c_str());
    c.cell = Value::Integer(attributes == INVALID_FILE_ATTRIBUTES ? -1 : std::int64_t(attributes));
}
void SetAttributes(PropertyCall& c) {
    std::optional<std::int64_t> attributes;
    if (c.cell.tag == TAG_INTEGER) attributes = c.cell.as.integer;
    else if (c.cell.tag == TAG_DOUBLE && std::isfinite(c.cell.as.real)) attributes = TruncateToInt64(c.cell.as.real);
    if (attributes) SetFileAttributesA(F(c).path.c_str(), DWORD(*attributes));
}

void Drive(PropertyCall& c) {
    const std::string& path = F(c).path;
    c.cell = Text(c.engine, path.size() >= 2 && path[1] == ':' ? std::string_view(path).substr(0, 2) : "");
}
void Name(PropertyCall& c) { c.cell = Text(c.engine, LastComponent(F(c).path)); }

// A rename within the same directory. A name that would reach another directory or drive, or
// that names the folder itself or its parent, is refused.
void SetName(PropertyCall& c) {
    if (c.cell.tag != TAG_STRING) return;
    Folder& f = F(c);
    const std::string name = StringToAnsi(c.cell);
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("\\/:\0", 4)) != std::string::npos)
        return;
    if (IsDriveRoot(f.path)) return;
    const std::string renamed = JoinPath(ParentOf(f.path), name);
    if (renamed.size() > kMaxPathLength) return;
    if (MoveFileA(f.path.c_str(), renamed.c_str())) f.path = renamed;
}

void ParentPath(PropertyCall& c) { c.cell = Text(c.engine, ParentOf(F(c).path)); }
void Path(PropertyCall& c) { c.cell = Text(c.engine, F(c).path); }

std::string ShortPathOf(const std::string& path) {
    char buffer[MAX_PATH];
    const DWORD length = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string() : std::string(buffer, length);
}
void ShortPath(PropertyCall& c) { c.cell = Text(c.engine, ShortPathOf(F(c).path)); }
void ShortName(PropertyCall& c) { c.cell = Text(c.engine, LastComponent(ShortPathOf(F(c).path))); }

std::uint64_t FileSize(const std::string& path) {
    const UniqueKernelHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    return file && GetFileSizeEx(file.get(), &size) ? std::uint64_t(size.QuadPart) : 0;
}
void Size(PropertyCall& c) {
    const Folder& f = F(c);
    if (!f.isFolder) {
        c.cell = Value::Integer(std::int64_t(FileSize(f.path)));
    } else if (IsDriveRoot(f.path)) {
        const std::optional<std::uint64_t> used = DiskSpace(f.path, SpaceFigure::Used);
        c.cell = used ? Value::Integer(std::int64_t(*used)) : Value::NaN();
    } else {
        c.cell = Value::Integer(std::int64_t(TreeSize(f.path)));
    }
}
void Type(PropertyCall& c) { c.cell = Value::Integer(F(c).isFolder ? 1 : 0); }

// ---- listings ----

std::u16string WideOf(const std::string& ansi) {
    if (ansi.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
    std::u16string wide(std::size_t(length > 0 ? length : 0), u'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), reinterpret_cast<wchar_t*>(wide.data()), length);
    }
    return wide;
}

std::vector<std::u16string> SplitPatterns(std::u16string_view filter) {
    std::vector<std::u16string> patterns;
    std::size_t start = 0;
    while (start <= filter.size()) {
        std::size_t end = filter.find(u';', start);
        if (end == std::u16string_view::npos) end = filter.size();
        if (end > start) patterns.emplace_back(filter.substr(start, end - start));
        start = end + 1;
    }
    return patterns;
}

// The full paths of the folder's directories (or files), in listing order; with patterns, only
// the files whose names match one of them.
Value Listing(Engine& engine, const std::string& folder, bool directories,
              const std::vector<std::u16string>* patterns = nullptr) {
    ArrayRecord* list = NewArray(engine);
    std::uint64_t count = 0;
    for (const FolderEntry& entry : ListFolder(folder)) {
        if (entry.isDirectory() != directories) continue;
        if (patterns != nullptr) {
            const std::u16string name = WideOf(entry.name);
            bool matched = false;
            for (const std::u16string& pattern : *patterns) matched = matched || WildcardMatch(name, pattern);
            if (!matched) continue;
        }
        ArrayPut(engine, list, count++, Text(engine, JoinPath(folder, entry.name)));
    }
    return Value::Array(list);
}

// isRootFolder, subFolders and the files property belong to folders only: on a file object the
// lookup falls through to the object's own script properties.
int FolderOnlyProperty(Engine& engine, NativeClass*, void* instance, SymbolId id, int mode, Value& cell) {
    if (instance == nullptr || !static_cast<Folder*>(instance)->isFolder) return 0;
    const Folder& f = *static_cast<Folder*>(instance);
    const bool isRoot = id == Intern(engine, "isRootFolder");
    const bool isSub = id == Intern(engine, "subFolders");
    const bool isFiles = id == Intern(engine, "files");
    if (!isRoot && !isSub && !isFiles) return 0;
    if (mode != PROPERTY_GET) return 1; // read-only
    if (isRoot) cell = Value::Boolean(IsDriveRoot(f.path));
    else cell = Listing(engine, f.path, isSub);
    return 1;
}

// ---- methods ----

void Copy(MethodCall& c) {
    c.result = Value::Boolean(false);
    const std::optional<std::string> destination = PathArgument(c, 1);
    if (!destination) return;
    const Folder& f = F(c);
    if (!f.isFolder) {
        c.result = Value::Boolean(CopyFileA(f.path.c_str(), destination->c_str(), FALSE) != 0);
        return;
    }
    // A copy into its own tree would copy what it has just made. The destination is compared in
    // its on-disk spelling, so that a short or differently cased name of the tree is seen too.
    const std::optional<std::string> target = NormalisedPath(*destination);
    if (!target || IsSameOrInside(*target, f.path)) return;
    c.result = Value::Boolean(CopyTree(f.path, *target));
}

void Remove(MethodCall& c) {
    const Folder& f = F(c);
    c.result = Value::Boolean((f.isFolder ? RemoveDirectoryA(f.path.c_str()) : DeleteFileA(f.path.c_str())) != 0);
}

void Move(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (const std::optional<std::string> destination = PathArgument(c, 1)) {
        c.result = Value::Boolean(MoveFileA(F(c).path.c_str(), destination->c_str()) != 0);
    }
}

void ExistsMethod(MethodCall& c) {
    const std::optional<std::string> path = PathArgument(c, 1);
    c.result = Value::Boolean(path && Exists(*path));
}

// files() as the property; files(filter) keeps the files matching one of its ';'-separated patterns.
void FilesMethod(MethodCall& c) {
    const Folder& f = F(c);
    if (!f.isFolder) return;
    const std::optional<std::u16string> filter = c.wide(1);
    if (!filter) {
        c.result = Listing(c.engine, f.path, false);
        return;
    }
    const std::vector<std::u16string> patterns = SplitPatterns(*filter);
    c.result = Listing(c.engine, f.path, false, &patterns);
}

// ---- construction ----

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = Value::Null();
    const std::optional<std::string> given = AnsiArgument(args, 1);
    // Checked before anything is made: a path that is too long is never cut into another one.
    if (!given || !FullPath(*given)) return;
    // A path that does not exist is made as a directory, whichever name the class was used by.
    if (!Exists(*given) && !CreateDirectoryA(given->c_str(), nullptr)) return;
    std::optional<std::string> path = NormalisedPath(*given);
    if (!path) return;
    const DWORD attributes = GetFileAttributesA(path->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    auto* folder = new Folder{std::move(*path), (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
    WrapInstance(engine, result, cls, folder);
}

void Destroy(NativeClass*, void* instance) { delete static_cast<Folder*>(instance); }

constexpr std::array kMembers{
    Property("attributes", Attributes, SetAttributes),
    Property("dateCreated", GetTime<TimeKind::Created>, SetTime<TimeKind::Created>),
    Property("dateLastAccessed", GetTime<TimeKind::LastAccessed>, SetTime<TimeKind::LastAccessed>),
    Property("dateLastModified", GetTime<TimeKind::LastModified>, SetTime<TimeKind::LastModified>),
    Getter("drive", Drive),
    Property("name", Name, SetName),
    Getter("parentPath", ParentPath),
    Getter("path", Path),
    Getter("shortName", ShortName),
    Getter("shortPath", ShortPath),
    Getter("size", Size),
    Getter("type", Type),
    Method("copy", Copy),
    Method("remove", Remove),
    Method("move", Move),
    Method("exists", ExistsMethod, Receiver::Both),
    Method("files", FilesMethod),
};

constexpr std::array<std::string_view, 1> kAliases{"File"};

constexpr ClassDefinition kFolder{
    .name = "Folder",
    .text = "[object Folder]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
    .aliases = kAliases,
    .dynamicProperty = FolderOnlyProperty,
};

} // namespace

void RegisterFolderClass(Engine& engine) { BindClass(engine, kFolder); }

} // namespace lumox
