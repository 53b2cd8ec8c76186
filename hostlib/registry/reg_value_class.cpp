// A RegValue holds its name, its type code and its data bytes. `data` reads by the type and
// stores by the kind of the value assigned; neither converts the other.
#include "hostlib/registry/reg_value_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/strings/string_record.h"
#include "hostlib/registry/reg_value_data.h"

#include <array>

namespace lumox {
namespace {

RegValueRecord& R(PropertyCall& c) { return c.self<RegValueRecord>(); }

void Name(PropertyCall& c) {
    c.cell = R(c).name ? StringFromAnsi(c.engine, *R(c).name) : Value::Undefined();
}
void SetName(PropertyCall& c) {
    if (c.cell.tag == TAG_STRING) R(c).name = StringToAnsi(c.cell);
}
void Type(PropertyCall& c) { c.cell = Value::Integer(R(c).type); }
void SetType(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) R(c).type = std::uint32_t(c.cell.as.integer);
}
void Data(PropertyCall& c) {
    c.cell = R(c).data ? registry::DataValue(c.engine, R(c).type, *R(c).data) : Value::Undefined();
}
void SetData(PropertyCall& c) {
    if (auto bytes = registry::DataOfValue(c.cell)) R(c).data = std::move(*bytes);
}

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    WrapInstance(engine, result, cls, new RegValueRecord);
}
void Destroy(NativeClass*, void* instance) { delete static_cast<RegValueRecord*>(instance); }

constexpr std::array kMembers{
    Property("name", Name, SetName),
    Property("type", Type, SetType),
    Property("data", Data, SetData),
};

// new RegValue() makes an empty value (its arguments are ignored); RegValue() is no call.
constexpr ClassDefinition kRegValue{
    .name = "RegValue",
    .text = "[object RegValue]",
    .members = kMembers,
    .use = ClassObjectUse::NewOnly,
    .construct = Construct,
    .destroy = Destroy,
};

} // namespace

void RegisterRegValueClass(Engine& engine) { BindClass(engine, kRegValue); }

Value NewRegValueObject(Engine& engine, RegValueRecord record) {
    return WrapNew(engine, kRegValue, new RegValueRecord(std::move(record)));
}

const RegValueRecord* RegValueOf(const Value& value) { return InstanceOf<RegValueRecord>(value, kRegValue); }

} // namespace lumox
