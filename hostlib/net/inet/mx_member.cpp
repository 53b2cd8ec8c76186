#include "hostlib/net/inet/mx_member.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/net/inet/dns_over_tcp.h"
#include "hostlib/net/inet/host_address.h"
#include "hostlib/net/inet/inet_settings.h"
#include "hostlib/net/wire/dns_message.h"

namespace lumox {
namespace {

constexpr std::uint16_t kDnsPort = 53;

std::vector<net::MxRecord> LookUp(MethodCall& c) {
    const auto domain = c.ansi(1);
    const auto server = c.ansi(2);
    if (!domain || !server) return {};
    const auto query = net::BuildMxQuery(*domain);
    const auto address = ResolveIPv4(*server);
    if (!query || !address) return {};
    const auto reply = ExchangeDnsOverTcp(*address, kDnsPort, *query, CurrentInetSettings().dnsTimeoutMs);
    if (!reply) return {};
    return net::ReadMxReply(*reply).value_or(std::vector<net::MxRecord>{});
}

} // namespace

void InetMxFind(MethodCall& c) {
    const std::vector<net::MxRecord> records = LookUp(c);
    ArrayRecord* array = NewArray(c.engine);
    const SymbolId name = Intern(c.engine, "name");
    const SymbolId pref = Intern(c.engine, "pref");
    for (std::size_t i = 0; i < records.size(); ++i) {
        ScriptObject* object = NewObject(c.engine);
        ObjectPut(c.engine, object, name, StringFromAnsi(c.engine, records[i].exchange));
        ObjectPut(c.engine, object, pref, Value::Integer(records[i].preference));
        ArrayPut(c.engine, array, i, Value::Object(object));
    }
    c.result = Value::Array(array);
}

} // namespace lumox
