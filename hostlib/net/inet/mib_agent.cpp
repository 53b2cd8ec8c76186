#include "hostlib/net/inet/mib_agent.h"

#include <snmp.h>

#include <algorithm>
#include <cstring>

namespace lumox {
namespace {

using Init = BOOL(WINAPI*)(DWORD, HANDLE*, AsnObjectIdentifier*);
using Query = BOOL(WINAPI*)(BYTE, SnmpVarBindList*, AsnInteger32*, AsnInteger32*);
using OidCopy = INT(WINAPI*)(AsnObjectIdentifier*, AsnObjectIdentifier*);
using MemAlloc = LPVOID(WINAPI*)(UINT);
using ListFree = VOID(WINAPI*)(SnmpVarBindList*);

void* Function(HMODULE module, const char* name) {
    return module != nullptr ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}
template <typename F>
F As(void* f) {
    return reinterpret_cast<F>(f);
}

} // namespace

MibAgent::MibAgent() : agent_(LoadLibraryA("inetmib1.dll")), api_(LoadLibraryA("snmpapi.dll")) {
    init_ = Function(agent_, "SnmpExtensionInit");
    query_ = Function(agent_, "SnmpExtensionQuery");
    oidCopy_ = Function(api_, "SnmpUtilOidCpy");
    memAlloc_ = Function(api_, "SnmpUtilMemAlloc");
    listFree_ = Function(api_, "SnmpUtilVarBindListFree");
    if (init_ == nullptr || query_ == nullptr || oidCopy_ == nullptr || memAlloc_ == nullptr || listFree_ == nullptr)
        return;
    HANDLE trapEvent = nullptr;
    AsnObjectIdentifier region{};
    ready_ = As<Init>(init_)(GetTickCount(), &trapEvent, &region) != FALSE;
}

MibAgent::~MibAgent() {
    if (agent_ != nullptr) FreeLibrary(agent_);
    if (api_ != nullptr) FreeLibrary(api_);
}

std::optional<MibValue> MibAgent::get(const Oid& name) const { return query(SNMP_PDU_GET, name); }
std::optional<MibValue> MibAgent::getNext(const Oid& name) const { return query(SNMP_PDU_GETNEXT, name); }

std::optional<MibValue> MibAgent::query(BYTE pdu, const Oid& name) const {
    if (!ready_ || name.empty()) return std::nullopt;
    SnmpVarBindList list{};
    list.list = static_cast<SnmpVarBind*>(As<MemAlloc>(memAlloc_)(sizeof(SnmpVarBind)));
    if (list.list == nullptr) return std::nullopt;
    std::memset(list.list, 0, sizeof(SnmpVarBind));
    list.len = 1;
    Oid ids = name;
    AsnObjectIdentifier source{static_cast<UINT>(ids.size()), ids.data()};
    std::optional<MibValue> answer;
    if (As<OidCopy>(oidCopy_)(&list.list[0].name, &source) != 0) {
        list.list[0].value.asnType = ASN_NULL;
        AsnInteger32 status = 0, index = 0;
        if (As<Query>(query_)(pdu, &list, &status, &index) != FALSE && status == SNMP_ERRORSTATUS_NOERROR &&
            list.len == 1) {
            const SnmpVarBind& bound = list.list[0];
            MibValue value;
            value.name.assign(bound.name.ids, bound.name.ids + bound.name.idLength);
            value.type = bound.value.asnType;
            switch (bound.value.asnType) {
            case ASN_INTEGER32: value.number = bound.value.asnValue.number; break;
            case ASN_UINTEGER32:
            case ASN_COUNTER32:
            case ASN_GAUGE32:
            case ASN_TIMETICKS: value.number = bound.value.asnValue.unsigned32; break;
            case ASN_OCTETSTRING:
            case ASN_IPADDRESS:
            case ASN_OPAQUE:
                if (bound.value.asnValue.string.stream != nullptr)
                    value.bytes.assign(bound.value.asnValue.string.stream,
                                       bound.value.asnValue.string.stream + bound.value.asnValue.string.length);
                break;
            default: break;
            }
            answer = std::move(value);
        }
    }
    As<ListFree>(listFree_)(&list);
    return answer;
}

bool OidUnder(const Oid& name, const Oid& prefix) {
    return name.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), name.begin());
}

} // namespace lumox
