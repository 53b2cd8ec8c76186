// getDNS under Wine: the NameServer value of an interface's registry key, split at every
// separator and after the values before it; without any, the servers of the machine's resolver
// (resolv.conf), which GetNetworkParams reports. The addresses are compared as text, never asked.
#include "hostlib/net/tests/inet_test.h"

#include <fstream>
#include <sstream>

namespace lumox::testing {
namespace {

constexpr const char* kInterfaces = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces";

// The IPv4 name servers resolv.conf names, in order.
std::string ResolverServers() {
    std::ifstream in("Z:\\etc\\resolv.conf");
    std::string line, servers;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword, address;
        if (words >> keyword >> address && keyword == "nameserver" && address.find(':') == std::string::npos)
            servers += (servers.empty() ? "" : ",") + address;
    }
    return servers;
}

class InetDnsServersTest : public InetTest {
protected:
    void TearDown() override {
        RemoveTestKey();
        InetTest::TearDown();
    }
    void AddTestKey(const char* servers) {
        HKEY interfaces = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kInterfaces, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &interfaces,
                                  &disposition),
                  ERROR_SUCCESS);
        createdInterfaces = disposition == REG_CREATED_NEW_KEY;
        RegCloseKey(interfaces);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "NameServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(servers),
                       static_cast<DWORD>(strlen(servers) + 1));
        RegCloseKey(key);
    }
    void RemoveTestKey() {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, sub.c_str());
        if (createdInterfaces) RegDeleteKeyA(HKEY_LOCAL_MACHINE, kInterfaces);
        createdInterfaces = false;
    }

    const std::string sub = std::string(kInterfaces) + "\\{lumox-getdns-" + std::to_string(GetCurrentProcessId()) + "}";
    bool createdInterfaces = false;
};

TEST_F(InetDnsServersTest, InterfaceValueSplitAtEverySeparator) {
    AddTestKey("127.0.0.2, 127.0.0.3;127.0.0.4\t127.0.0.5");
    const std::string servers = Last("inet.getDNS().join()");
    EXPECT_NE(servers.find("127.0.0.2,127.0.0.3,127.0.0.4,127.0.0.5"), std::string::npos) << servers;
    EXPECT_EQ(Last("typeof inet.getDNS()[0]"), "string");
}

TEST_F(InetDnsServersTest, WithoutRegistryValuesTheResolverServers) {
    const std::string expected = ResolverServers();
    ASSERT_FALSE(expected.empty()) << "resolv.conf names no IPv4 server";
    EXPECT_EQ(Last("inet.getDNS().join()"), expected);
}

} // namespace
} // namespace lumox::testing
