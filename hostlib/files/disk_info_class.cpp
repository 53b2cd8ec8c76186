// A DiskInfo object is only its slot index; the slots live in one table of the process.
#include "hostlib/files/disk_info_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/strings/string_record.h"
#include "hostlib/files/disk_detection.h"
#include "hostlib/files/win32_disk_devices.h"

#include <array>

namespace lumox {
namespace {

using files::DiskIdentity;

struct DiskTable {
    files::DiskSlots slots;
    files::DiskDevices* devices = nullptr;  // null: the real ones
};

DiskTable& Table() {
    static DiskTable table;
    return table;
}

bool AnyFound() {
    for (const auto& slot : Table().slots) {
        if (slot) return true;
    }
    return false;
}

// Detection fills the slots it finds; a slot found before keeps its identity.
void Detect() {
    files::Win32DiskDevices real;
    files::DiskDevices& devices = Table().devices != nullptr ? *Table().devices : real;
    const files::DiskSlots found = files::DetectDisks(devices);
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i]) Table().slots[i] = found[i];
    }
}

struct Slot {
    int index;
};

// The slot's identity, or an empty one when that disk was not found.
DiskIdentity Identity(PropertyCall& c) {
    const auto& slot = Table().slots[c.self<Slot>().index];
    return slot ? *slot : DiskIdentity{};
}

template <std::string DiskIdentity::*Field>
void TextField(PropertyCall& c) { c.cell = StringFromAnsi(c.engine, Identity(c).*Field); }
template <std::uint32_t DiskIdentity::*Field>
void NumberField(PropertyCall& c) { c.cell = Value::Integer(Identity(c).*Field); }

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = Value::Null();
    std::int64_t index = 0;
    if (ArgumentCount(args) >= 1) {
        const std::optional<std::int64_t> given = IntegerArgument(args, 1);
        if (!given) return;
        index = *given;
    }
    if (index < 0 || index > 3) return;
    if (!Table().slots[index]) Detect();
    if (!Table().slots[index] && !AnyFound()) return;
    WrapInstance(engine, result, cls, new Slot{int(index)});
}

void Destroy(NativeClass*, void* instance) { delete static_cast<Slot*>(instance); }

constexpr std::array kMembers{
    Getter("modelNumber", TextField<&DiskIdentity::modelNumber>),
    Getter("serialNumber", TextField<&DiskIdentity::serialNumber>),
    Getter("revisionNumber", TextField<&DiskIdentity::revisionNumber>),
    Getter("driveType", TextField<&DiskIdentity::driveType>),
    Getter("bufferSize", NumberField<&DiskIdentity::bufferSize>),
    Getter("cylinders", NumberField<&DiskIdentity::cylinders>),
    Getter("heads", NumberField<&DiskIdentity::heads>),
    Getter("sectors", NumberField<&DiskIdentity::sectors>),
};

constexpr ClassDefinition kDiskInfo{
    .name = "DiskInfo",
    .text = "[object DiskInfo]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
};

} // namespace

void RegisterDiskInfoClass(Engine& engine) { BindClass(engine, kDiskInfo); }

namespace files {
void SetDiskDevices(DiskDevices* devices) { Table().devices = devices; }
void ForgetDetectedDisks() { Table().slots = {}; }
} // namespace files

} // namespace lumox
