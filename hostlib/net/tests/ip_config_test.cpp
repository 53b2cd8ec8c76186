// getIPConfig under Wine with a veth pair in the private namespace (veth_pair.sh, around this
// test): lo, v1 and v0, v0 with MAC 00:0c:29:ab:cd:ef, three addresses /16 and the default route.
#include "hostlib/net/tests/inet_test.h"

namespace lumox::testing {
namespace {

class IPConfigTest : public InetTest {
protected:
    void SetUp() override {
        InetTest::SetUp();
        ASSERT_TRUE(RunScript(R"(
c = inet.getIPConfig();
function rowOf(desc) { for (k = 0; k < c.ifNum; k++) if (c.ifDesc(k) == desc) return k; return -1; }
function row(k) {
    return [c.ifType(k), c.ifMac(k), c.ifIP(k).join(" "), c.ifIPMask(k).join(" "), c.ifDefaultGateway(k)].join("|");
}
)").ran);
    }
};

TEST_F(IPConfigTest, InterfaceTableOfTheNamespace) {
    EXPECT_EQ(Last("c + \" \" + c.ifNum + \" \" + IPConfig"), "[object IPConfig] 3 [object IPConfig]");
    ASSERT_NE(Last("rowOf(\"v0\")"), "-1");
    // Two of the three addresses: the address table's first two, in its (address) order.
    EXPECT_EQ(Last("row(rowOf(\"v0\"))"),
              "ethernet|00-0C-29-AB-CD-EF|169.254.10.1 169.254.10.2|255.255.0.0 255.255.0.0|169.254.10.254");
    EXPECT_EQ(Last("row(rowOf(\"lo\"))"), "loopback||127.0.0.1|255.0.0.0|");
    // v1: up, no addresses, no route, a MAC of the kernel's choice.
    EXPECT_EQ(Last("k = rowOf(\"v1\"); [k >= 0, row(k) == \"ethernet|\" + c.ifMac(k) + \"|||\", c.ifMac(k).length].join()"),
              "true,true,17");
}

TEST_F(IPConfigTest, IndexOutOfRangeOrNotAnIntegerGivesNull) {
    const Value c = Global("c");
    for (const char* method : {"ifType", "ifIP", "ifIPMask", "ifDefaultGateway", "ifMac", "ifDesc"}) {
        for (const Value& index : {Value::Integer(3), Value::Integer(-1), Str("0"), Value::Number(1.5)}) {
            EXPECT_EQ(Call(c, method, {index}).tag, TAG_NULL) << method << "(" << Text(ToString(*engine, index)) << ")";
        }
        EXPECT_EQ(Call(c, method).tag, TAG_NULL) << method << "()";
        EXPECT_NE(Call(c, method, {Value::Integer(0)}).tag, TAG_NULL) << method << "(0)";
    }
}

} // namespace
} // namespace lumox::testing
