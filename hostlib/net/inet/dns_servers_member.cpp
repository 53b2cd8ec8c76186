// The NT family keeps the servers in NameServer values under Tcpip\Parameters\Transient,
// Tcpip\Parameters and each sub-key of Tcpip\Parameters\Interfaces, read in that order; the 9x
// family under VxD\MSTCP. Servers that come from DHCP are in none of them, so when the registry
// names none the list comes from GetNetworkParams. The 9x family's list from its DHCP virtual
// device is not read: the player runs on the NT family, where that device does not exist.
#include "hostlib/net/inet/dns_servers_member.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/strings/string_record.h"
#include "hostlib/net/wire/server_list.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <string>
#include <vector>

namespace lumox {
namespace {

constexpr const char* kTcpip = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";

class Key {
public:
    Key(HKEY parent, const std::string& path) {
        if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~Key() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY handle() const { return key_; }

    // A string value's text; empty when it is missing or not a string.
    std::string text(const char* name) const {
        if (key_ == nullptr) return {};
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0)
            return {};
        std::string value(size, '\0');
        if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
            ERROR_SUCCESS)
            return {};
        value.resize(std::min<std::size_t>(size, value.size()));
        if (const auto end = value.find('\0'); end != std::string::npos) value.resize(end);
        return value;
    }

    std::vector<std::string> subKeys() const {
        std::vector<std::string> names;
        if (key_ == nullptr) return names;
        for (DWORD i = 0;; ++i) {
            char name[256];
            DWORD length = sizeof name;
            if (RegEnumKeyExA(key_, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            names.emplace_back(name, length);
        }
        return names;
    }

private:
    HKEY key_ = nullptr;
};

void AppendValue(const std::string& path, std::vector<std::string>& servers) {
    net::AppendServerList(Key(HKEY_LOCAL_MACHINE, path).text("NameServer"), servers);
}

bool IsNtFamily() { return (GetVersion() & 0x80000000u) == 0; }

std::vector<std::string> RegistryServers() {
    std::vector<std::string> servers;
    if (!IsNtFamily()) {
        AppendValue("SYSTEM\\CurrentControlSet\\Services\\VxD\\MSTCP", servers);
        return servers;
    }
    const std::string tcpip = kTcpip;
    AppendValue(tcpip + "\\Transient", servers);
    AppendValue(tcpip, servers);
    const std::string interfaces = tcpip + "\\Interfaces";
    for (const std::string& name : Key(HKEY_LOCAL_MACHINE, interfaces).subKeys())
        AppendValue(interfaces + "\\" + name, servers);
    return servers;
}

std::vector<std::string> NetworkParameterServers() {
    std::vector<std::string> servers;
    ULONG size = 0;
    if (GetNetworkParams(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return servers;
    std::vector<unsigned char> buffer(size);
    auto* info = reinterpret_cast<FIXED_INFO*>(buffer.data());
    if (GetNetworkParams(info, &size) != ERROR_SUCCESS) return servers;
    for (const IP_ADDR_STRING* a = &info->DnsServerList; a != nullptr; a = a->Next) {
        const std::string text(a->IpAddress.String, strnlen(a->IpAddress.String, sizeof a->IpAddress.String));
        if (!text.empty()) servers.push_back(text);
    }
    return servers;
}

} // namespace

void InetGetDns(MethodCall& c) {
    std::vector<std::string> servers = RegistryServers();
    if (servers.empty()) servers = NetworkParameterServers();
    ArrayRecord* array = NewArray(c.engine);
    for (std::size_t i = 0; i < servers.size(); ++i) ArrayPut(c.engine, array, i, StringFromAnsi(c.engine, servers[i]));
    c.result = Value::Array(array);
}

} // namespace lumox
