// The SNMP MIB-II agent inetmib1.dll, asked one variable at a time, with snmpapi.dll for the
// variable bindings' memory (the agent replaces their contents, so they are allocated and freed
// through it). Both libraries are loaded by name for the life of the object.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumox {

using Oid = std::vector<UINT>;

struct MibValue {
    Oid name;                          // the variable answered (for get-next, the one after)
    unsigned char type = 0;            // ASN type
    std::int64_t number = 0;           // integers, counters, gauges
    std::vector<std::uint8_t> bytes;   // octet strings and IP addresses
};

class MibAgent {
public:
    MibAgent();
    ~MibAgent();
    MibAgent(const MibAgent&) = delete;
    MibAgent& operator=(const MibAgent&) = delete;

    bool ready() const { return ready_; }

    std::optional<MibValue> get(const Oid& name) const;
    std::optional<MibValue> getNext(const Oid& name) const;

private:
    std::optional<MibValue> query(BYTE pdu, const Oid& name) const;

    HMODULE agent_;
    HMODULE api_;
    bool ready_ = false;
    void* init_ = nullptr;
    void* query_ = nullptr;
    void* oidCopy_ = nullptr;
    void* memAlloc_ = nullptr;
    void* listFree_ = nullptr;
};

// Whether `name` lies under `prefix` (and is longer).
bool OidUnder(const Oid& name, const Oid& prefix);

} // namespace lumox
