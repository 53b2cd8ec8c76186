#include "hostlib/net/inet/ip_config_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/strings/string_record.h"
#include "hostlib/net/inet/interface_table.h"
#include "hostlib/net/inet/mib_agent.h"
#include "hostlib/net/wire/interface_text.h"

#include <array>
#include <vector>

namespace lumox {
namespace {

struct IPConfig {
    std::vector<NetworkInterface> interfaces;
};

// The interface the first argument names; null for anything but an integer in range.
const NetworkInterface* Row(MethodCall& c) {
    const auto index = c.integer(1);
    const auto& interfaces = c.self<IPConfig>().interfaces;
    if (!index || *index < 0 || *index >= static_cast<std::int64_t>(interfaces.size())) return nullptr;
    return &interfaces[static_cast<std::size_t>(*index)];
}

Value Texts(Engine& engine, const std::vector<std::string>& texts) {
    ArrayRecord* array = NewArray(engine);
    for (std::size_t i = 0; i < texts.size(); ++i) ArrayPut(engine, array, i, StringFromAnsi(engine, texts[i]));
    return Value::Array(array);
}

void IfNum(PropertyCall& c) {
    c.cell = Value::Integer(static_cast<std::int64_t>(c.self<IPConfig>().interfaces.size()));
}
void IfType(MethodCall& c) {
    if (const auto* row = Row(c)) c.result = StringFromAnsi(c.engine, net::InterfaceTypeName(row->type));
}
void IfIP(MethodCall& c) {
    if (const auto* row = Row(c)) c.result = Texts(c.engine, row->addresses);
}
void IfIPMask(MethodCall& c) {
    if (const auto* row = Row(c)) c.result = Texts(c.engine, row->masks);
}
void IfDefaultGateway(MethodCall& c) {
    if (const auto* row = Row(c)) c.result = StringFromAnsi(c.engine, row->gateway);
}
void IfMac(MethodCall& c) {
    if (const auto* row = Row(c)) c.result = StringFromAnsi(c.engine, net::PhysicalAddressText(row->physicalAddress));
}
void IfDesc(MethodCall& c) {
    if (const auto* row = Row(c)) c.result = StringFromAnsi(c.engine, row->description);
}

void Destroy(NativeClass*, void* instance) { delete static_cast<IPConfig*>(instance); }

constexpr std::array kMembers{
    Getter("ifNum", IfNum),
    Method("ifType", IfType),
    Method("ifIP", IfIP),
    Method("ifIPMask", IfIPMask),
    Method("ifDefaultGateway", IfDefaultGateway),
    Method("ifMac", IfMac),
    Method("ifDesc", IfDesc),
};

constexpr ClassDefinition kIPConfig{
    .name = "IPConfig",
    .text = "[object IPConfig]",
    .members = kMembers,
    .use = ClassObjectUse::None,
    .destroy = Destroy,
    .defaultResult = DefaultResult::Null,
};

} // namespace

void RegisterIPConfigClass(Engine& engine) { BindClass(engine, kIPConfig); }

void InetGetIPConfig(MethodCall& c) {
    auto* config = new IPConfig;
    {
        const MibAgent agent;
        config->interfaces = ReadInterfaceTable(agent);
    }
    c.result = WrapNew(c.engine, kIPConfig, config);
}

} // namespace lumox
