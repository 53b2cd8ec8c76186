// A Drive object holds its root. Space figures are 64-bit integers (NaN when the system cannot
// say); the texts are empty (or false, for fileSystem) on failure; the label setter fails
// silently.
#include "hostlib/files/drive_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"
#include "framework/handles/unique_handle.h"
#include "hostlib/files/disk_space.h"

#include <windows.h>

#include <array>
#include <cstdio>

namespace lumox {
namespace {

struct DriveRoot {
    std::string root;  // "C:\"
};

unsigned long OpenRoot(const std::string& root) {
    const framework::UniqueKernelHandle handle(CreateFileA(root.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                           nullptr, OPEN_ALWAYS,
                                                           FILE_FLAG_BACKUP_SEMANTICS | FILE_ATTRIBUTE_NORMAL, nullptr));
    return handle ? 0 : GetLastError();
}

files::DriveRootOpener rootOpener = OpenRoot;

const std::string& Root(PropertyCall& c) { return c.self<DriveRoot>().root; }
Value Text(Engine& engine, std::string_view ansi) { return StringFromAnsi(engine, ansi); }

template <files::SpaceFigure Figure>
void Space(PropertyCall& c) {
    const std::optional<std::uint64_t> bytes = files::DiskSpace(Root(c), Figure);
    c.cell = bytes ? Value::Integer(std::int64_t(*bytes)) : Value::NaN();
}

void DriveLetter(PropertyCall& c) { c.cell = Text(c.engine, std::string_view(Root(c)).substr(0, 1)); }

void DriveType(PropertyCall& c) {
    static constexpr const char* kTypes[] = {"unknown", "no root dir", "removable", "fixed", "network", "cdrom", "ram disk"};
    const UINT type = GetDriveTypeA(Root(c).c_str());
    c.cell = Text(c.engine, type < std::size(kTypes) ? kTypes[type] : "unknown");
}

void FileSystem(PropertyCall& c) {
    char name[128];
    if (GetVolumeInformationA(Root(c).c_str(), nullptr, 0, nullptr, nullptr, nullptr, name, sizeof name)) {
        c.cell = Text(c.engine, name);
    } else {
        c.cell = Value::Boolean(false);
    }
}

// Only a drive that says it is not ready (a drive without its medium) is not ready.
void IsReady(PropertyCall& c) { c.cell = Value::Boolean(rootOpener(Root(c)) != ERROR_NOT_READY); }

void Path(PropertyCall& c) { c.cell = Text(c.engine, Root(c)); }

void SerialNumber(PropertyCall& c) {
    DWORD serial = 0;
    if (!GetVolumeInformationA(Root(c).c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) {
        c.cell = Text(c.engine, "");
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(serial));
    c.cell = Text(c.engine, text);
}

void VolumeName(PropertyCall& c) {
    char label[MAX_PATH + 1];
    const bool known = GetVolumeInformationA(Root(c).c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0);
    c.cell = Text(c.engine, known ? label : "");
}
void SetVolumeName(PropertyCall& c) {
    const std::string label = StringToAnsi(ToString(c.engine, c.cell));
    SetVolumeLabelA(Root(c).c_str(), label.c_str());
}

// The letters of GetLogicalDrives, in order.
void Drives(PropertyCall& c);

bool LetterPresent(char letter) {
    const char lower = static_cast<char>(letter | 0x20);
    return lower >= 'a' && lower <= 'z' && (GetLogicalDrives() >> (lower - 'a') & 1) != 0;
}

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = Value::Null();
    const std::optional<std::string> drive = AnsiArgument(args, 1);
    if (!drive || drive->size() < 2 || (*drive)[1] != ':' || !LetterPresent((*drive)[0])) return;
    const char letter = static_cast<char>((*drive)[0] & ~0x20);
    WrapInstance(engine, result, cls, new DriveRoot{std::string{letter, ':', '\\'}});
}

void Destroy(NativeClass*, void* instance) { delete static_cast<DriveRoot*>(instance); }

constexpr std::array kMembers{
    Getter("availableSpace", Space<files::SpaceFigure::Available>),
    Getter("driveLetter", DriveLetter),
    Getter("driveType", DriveType),
    Getter("fileSystem", FileSystem),
    Getter("freeSpace", Space<files::SpaceFigure::Free>),
    Getter("isReady", IsReady),
    Getter("path", Path),
    Getter("rootFolder", Path),
    Getter("serialNumber", SerialNumber),
    Getter("totalSize", Space<files::SpaceFigure::Total>),
    Property("volumeName", VolumeName, SetVolumeName),
    Getter("drives", Drives, Receiver::Both),
};

constexpr ClassDefinition kDrive{
    .name = "Drive",
    .text = "[Object Drive]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
};

void Drives(PropertyCall& c) {
    ArrayRecord* list = NewArray(c.engine);
    const DWORD present = GetLogicalDrives();
    std::uint64_t count = 0;
    for (int bit = 0; bit < 26; ++bit) {
        if ((present >> bit & 1) == 0) continue;
        const char letter = static_cast<char>('A' + bit);
        ArrayPut(c.engine, list, count++, WrapNew(c.engine, kDrive, new DriveRoot{std::string{letter, ':', '\\'}}));
    }
    c.cell = Value::Array(list);
}

} // namespace

void RegisterDriveClass(Engine& engine) { BindClass(engine, kDrive); }

namespace files {
void SetDriveRootOpener(DriveRootOpener opener) { rootOpener = opener != nullptr ? opener : OpenRoot; }
} // namespace files

} // namespace lumox
