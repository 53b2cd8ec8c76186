#include "hostlib/net/inet/interface_table.h"

#include "hostlib/net/inet/mib_agent.h"

#include <cstdio>
#include <optional>

namespace lumox {
namespace {

// MIB-II: interfaces.ifTable.ifEntry, ip.ipAddrTable.ipAddrEntry, ip.ipRouteTable.ipRouteEntry.
const Oid kIfEntry{1, 3, 6, 1, 2, 1, 2, 2, 1};
const Oid kIpAddrEntry{1, 3, 6, 1, 2, 1, 4, 20, 1};
const Oid kIpRouteEntry{1, 3, 6, 1, 2, 1, 4, 21, 1};
enum IfColumn : UINT { ifIndex = 1, ifDescr = 2, ifType = 3, ifSpeed = 5, ifPhysAddress = 6, ifOperStatus = 8 };
enum AddrColumn : UINT { ipAdEntAddr = 1, ipAdEntIfIndex = 2, ipAdEntNetMask = 3 };
enum RouteColumn : UINT { ipRouteDest = 1, ipRouteIfIndex = 2, ipRouteNextHop = 7 };

// A walk never takes more steps than this, whatever the agent answers.
constexpr int kMaxRows = 4096;

Oid Column(const Oid& entry, UINT column) {
    Oid oid = entry;
    oid.push_back(column);
    return oid;
}
Oid Cell(const Oid& entry, UINT column, const Oid& row) {
    Oid oid = Column(entry, column);
    oid.insert(oid.end(), row.begin(), row.end());
    return oid;
}

// The row part (after entry.column) of every variable of a column, in the agent's order; a
// walk ends when it leaves the column or stops moving forwards.
std::vector<Oid> WalkColumn(const MibAgent& agent, const Oid& entry, UINT column) {
    const Oid prefix = Column(entry, column);
    std::vector<Oid> rows;
    Oid at = prefix;
    for (int i = 0; i < kMaxRows; ++i) {
        const auto next = agent.getNext(at);
        if (!next || !OidUnder(next->name, prefix) || !(at < next->name)) break;
        at = next->name;
        rows.emplace_back(at.begin() + static_cast<long>(prefix.size()), at.end());
    }
    return rows;
}

std::optional<MibValue> GetCell(const MibAgent& agent, const Oid& entry, UINT column, const Oid& row) {
    return agent.get(Cell(entry, column, row));
}

std::int64_t Number(const std::optional<MibValue>& v) { return v ? v->number : 0; }

std::string Dotted(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != 4) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

NetworkInterface* Find(std::vector<NetworkInterface>& table, std::int64_t index) {
    for (NetworkInterface& row : table)
        if (row.index == index) return &row;
    return nullptr;
}

} // namespace

std::vector<NetworkInterface> ReadInterfaceTable(const MibAgent& agent) {
    std::vector<NetworkInterface> table;
    if (!agent.ready()) return table;
    for (const Oid& row : WalkColumn(agent, kIfEntry, ifIndex)) {
        NetworkInterface item;
        const auto index = GetCell(agent, kIfEntry, ifIndex, row);
        if (!index) continue;
        item.index = index->number;
        item.type = Number(GetCell(agent, kIfEntry, ifType, row));
        item.speed = Number(GetCell(agent, kIfEntry, ifSpeed, row));
        item.operStatus = Number(GetCell(agent, kIfEntry, ifOperStatus, row));
        if (const auto mac = GetCell(agent, kIfEntry, ifPhysAddress, row)) item.physicalAddress = mac->bytes;
        if (const auto descr = GetCell(agent, kIfEntry, ifDescr, row)) {
            item.description.assign(descr->bytes.begin(), descr->bytes.end());
            if (const auto end = item.description.find('\0'); end != std::string::npos) item.description.resize(end);
            if (item.description.size() > 255) item.description.resize(255);
        }
        table.push_back(std::move(item));
    }
    for (const Oid& row : WalkColumn(agent, kIpAddrEntry, ipAdEntIfIndex)) {
        NetworkInterface* owner = Find(table, Number(GetCell(agent, kIpAddrEntry, ipAdEntIfIndex, row)));
        if (owner == nullptr || owner->addresses.size() >= 2) continue;
        const auto address = GetCell(agent, kIpAddrEntry, ipAdEntAddr, row);
        const auto mask = GetCell(agent, kIpAddrEntry, ipAdEntNetMask, row);
        if (!address || address->bytes.size() != 4) continue;
        owner->addresses.push_back(Dotted(address->bytes));
        owner->masks.push_back(mask ? Dotted(mask->bytes) : std::string());
    }
    for (const Oid& row : WalkColumn(agent, kIpRouteEntry, ipRouteDest)) {
        const auto destination = GetCell(agent, kIpRouteEntry, ipRouteDest, row);
        if (!destination || Dotted(destination->bytes) != "0.0.0.0") continue;
        NetworkInterface* owner = Find(table, Number(GetCell(agent, kIpRouteEntry, ipRouteIfIndex, row)));
        const auto hop = GetCell(agent, kIpRouteEntry, ipRouteNextHop, row);
        if (owner != nullptr && owner->gateway.empty() && hop) owner->gateway = Dotted(hop->bytes);
    }
    return table;
}

} // namespace lumox
