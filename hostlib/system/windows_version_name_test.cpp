// The version name for every branch of its rules, one record of facts a row. The texts are
// pinned: a row changes only by a deliberate decision. The rows marked "Wine" are the facts Wine 8
// reports for its version overrides.
#include "hostlib/system/windows_version_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumox::system {
namespace {

// One row of the table. `what` is printed when the row fails, so it should tell the row apart from
// its neighbours. An `expected` of std::nullopt means that no name can be given, which is a
// different result from the empty text expected for an unknown platform.
struct Case {
    const char* what;
    VersionFacts facts;
    std::optional<std::string> expected;
};

// Facts of the NT platform with the extended fields present, since `extended` keeps its default of
// true. The defaults describe an x86 workstation with no suite bits, so a row names only what
// differs. The R2 flag, the hotfix flag and the registry's product type have no parameter here;
// rows set them through With or Plain.
VersionFacts Nt(std::uint32_t major, std::uint32_t minor, std::uint32_t build, std::string sp,
                std::uint8_t product = kProductWorkstation, std::uint16_t suite = 0,
                Architecture arch = Architecture::X86) {
    VersionFacts f;
    f.platformId = kPlatformNt;
    f.major = major;
    f.minor = minor;
    f.build = build;
    f.servicePack = std::move(sp);
    f.productType = product;
    f.suiteMask = suite;
    f.architecture = arch;
    return f;
}
// Facts of the 95 family, with major fixed at 4; the row for another major changes it through
// With. The letter that matters is the second character of `sp`, hence the leading space in " C".
// The build is taken so that rows can carry realistic values, and the expected texts show that it
// never reaches the name.
VersionFacts Family95(std::uint32_t minor, std::string sp, std::uint32_t build = 0) {
    VersionFacts f;
    f.platformId = kPlatformWindows;
    f.major = 4;
    f.minor = minor;
    f.build = build;
    f.servicePack = std::move(sp);
    return f;
}
// Applies `change` to its own copy of the facts and returns it, so a row can set fields the
// builders have no parameter for without touching another row. The change has to take its argument
// by reference, or the edit would be lost.
template <typename Change>
VersionFacts With(VersionFacts f, Change change) {
    change(f);
    return f;
}
// Turns facts into those of a system that answers only the plain version call. With `extended`
// false the product type and suite mask set by Nt are ignored, and the edition comes from
// `productOptions` alone. Passing std::nullopt stands for a registry value that could not be read,
// while a text such as "Embedded" was read but matches no known type.
VersionFacts Plain(VersionFacts f, std::optional<std::string> productOptions) {
    f.extended = false;
    f.productOptions = std::move(productOptions);
    return f;
}

// The table is built on the first call and kept, so the returned reference stays valid. Expected
// texts are exact down to their spaces: with no service pack, "Professional " is followed by "
// (Build 2600)", which leaves two spaces. Some rows pin results that look odd but follow from the
// rules. Version 6.1 has no product name, so its text starts at "Professional ", and a 6.0 server
// takes the general server edition and reads "Server 4.0 ". A new branch in the rules needs a row
// here, as nothing else checks that each branch is covered.
const std::vector<Case>& Cases() {
    using A = Architecture;
    // Short names keep the server rows readable. Both product types lead to the same edition
    // rules, so rows use either one.
    constexpr auto S = kProductServer;
    constexpr auto DC = kProductDomainController;
    static const std::vector<Case> cases{
        // Wine's versions.
        {"Wine win7 (default)", Nt(6, 1, 7601, "Service Pack 1"), "Professional Service Pack 1 (Build 7601)"},
        {"Wine win10 without a manifest", Nt(6, 2, 9200, ""), "Professional  (Build 9200)"},
        {"Wine winxp", Nt(5, 1, 2600, "Service Pack 3"), "Microsoft Windows XP Professional Service Pack 3 (Build 2600)"},
        {"Wine win2k", Nt(5, 0, 2195, "Service Pack 4"), "Microsoft Windows 2000 Professional Service Pack 4 (Build 2195)"},
        {"Wine nt40", Nt(4, 0, 1381, "Service Pack 6a"), "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 1381)"},
        {"Wine win2003", Nt(5, 2, 3790, "Service Pack 2", S), "Microsoft Windows Server 2003, Standard Edition Service Pack 2 (Build 3790)"},
        {"Wine vista", Nt(6, 0, 6002, "Service Pack 2"), "Windows Vista Professional Service Pack 2 (Build 6002)"},
        {"Wine win2008", Nt(6, 0, 6002, "Service Pack 2", S), "Windows Server \"Longhorn\" Server 4.0 Service Pack 2 (Build 6002)"},
        {"Wine win98", Family95(10, " A ", 0x40A08AE), "Microsoft Windows 98 SE "},
        {"Wine win95 (build 67109814)", Family95(0, "", 67109814), "Microsoft Windows 95 "},
        {"Wine winme", Family95(90, " ", 0x45A0BB8), "Microsoft Windows Millennium Edition"},
        // The 95 family.
        {"95 OSR2 by C", Family95(0, " C"), "Microsoft Windows 95 OSR2 "},
        {"95 OSR2 by B", Family95(0, " B"), "Microsoft Windows 95 OSR2 "},
        {"95 with A is no OSR2", Family95(0, " A"), "Microsoft Windows 95 "},
        {"98 SE by B", Family95(10, " B"), "Microsoft Windows 98 SE "},
        {"98 first edition", Family95(10, ""), "Microsoft Windows 98 "},
        {"95 family, unknown minor", Family95(5, " A"), ""},
        {"95 family, major 5", With(Family95(0, ""), [](VersionFacts& f) { f.major = 5; }), ""},
        {"Win32s", With(VersionFacts{}, [](VersionFacts& f) { f.platformId = kPlatformWin32s; }), "Microsoft Win32s"},
        {"unknown platform", With(Nt(5, 1, 2600, ""), [](VersionFacts& f) { f.platformId = 3; }), ""},
        // Product names.
        {"Server 2003 R2", With(Nt(5, 2, 3790, "Service Pack 2", S), [](VersionFacts& f) { f.serverR2 = true; }),
         "Microsoft Windows Server 2003 \"R2\" Standard Edition Service Pack 2 (Build 3790)"},
        {"XP x64", Nt(5, 2, 3790, "Service Pack 2", kProductWorkstation, 0, A::X64),
         "Microsoft Windows XP Professional x64 Edition Service Pack 2 (Build 3790)"},
        {"XP Home", Nt(5, 1, 2600, "", kProductWorkstation, kSuitePersonal), "Microsoft Windows XP Home Edition  (Build 2600)"},
        {"6.1 x64 workstation: no edition", Nt(6, 1, 7601, "Service Pack 1", kProductWorkstation, 0, A::X64), "Service Pack 1 (Build 7601)"},
        {"NT 3.51", Nt(3, 51, 1057, "Service Pack 5"), "Microsoft Windows NT Professional Service Pack 5 (Build 1057)"},
        // Server editions: datacenter, enterprise, blade, in that order.
        {"2003 Itanium datacenter", Nt(5, 2, 3790, "", S, kSuiteDatacenter | kSuiteEnterprise, A::Itanium),
         "Microsoft Windows Server 2003, Datacenter Edition for Itanium-based Systems (Build 3790)"},
        {"2003 Itanium enterprise", Nt(5, 2, 3790, "", S, kSuiteEnterprise, A::Itanium),
         "Microsoft Windows Server 2003, Enterprise Edition for Itanium-based Systems (Build 3790)"},
        {"2003 Itanium plain", Nt(5, 2, 3790, "", S, kSuiteBlade, A::Itanium), "Microsoft Windows Server 2003,  (Build 3790)"},
        {"2003 x64 datacenter", Nt(5, 2, 3790, "", S, kSuiteDatacenter, A::X64),
         "Microsoft Windows Server 2003, Datacenter x64 Edition  (Build 3790)"},
        {"2003 x64 enterprise", Nt(5, 2, 3790, "", DC, kSuiteEnterprise | kSuiteBlade, A::X64),
         "Microsoft Windows Server 2003, Enterprise x64 Edition  (Build 3790)"},
        {"2003 x64 blade is standard", Nt(5, 2, 3790, "", S, kSuiteBlade, A::X64),
         "Microsoft Windows Server 2003, Standard x64 Edition  (Build 3790)"},
        {"2003 datacenter", Nt(5, 2, 3790, "", S, kSuiteDatacenter | kSuiteBlade), "Microsoft Windows Server 2003, Datacenter Edition  (Build 3790)"},
        {"2003 enterprise", Nt(5, 2, 3790, "", DC, kSuiteEnterprise | kSuiteBlade), "Microsoft Windows Server 2003, Enterprise Edition  (Build 3790)"},
        {"2003 web", Nt(5, 2, 3790, "", S, kSuiteBlade), "Microsoft Windows Server 2003, Web Edition  (Build 3790)"},
        {"2000 datacenter", Nt(5, 0, 2195, "Service Pack 4", S, kSuiteDatacenter),
         "Microsoft Windows 2000 Datacenter Server Service Pack 4 (Build 2195)"},
        {"2000 advanced", Nt(5, 0, 2195, "", DC, kSuiteEnterprise), "Microsoft Windows 2000 Advanced Server  (Build 2195)"},
        {"2000 server", Nt(5, 0, 2195, "", S, kSuiteBlade), "Microsoft Windows 2000 Server  (Build 2195)"},
        {"NT 4 enterprise", Nt(4, 0, 1381, "Service Pack 6", S, kSuiteEnterprise),
         "Microsoft Windows NT Server 4.0, Enterprise Edition Service Pack 6 (Build 1381)"},
        {"6.1 server", Nt(6, 1, 7601, "Service Pack 1", S), "Server 4.0 Service Pack 1 (Build 7601)"},
        {"unknown product type", Nt(5, 1, 2600, "Service Pack 3", 7), "Microsoft Windows XP Service Pack 3 (Build 2600)"},
        // Without the extended fields.
        {"plain WINNT", Plain(Nt(4, 0, 1381, "Service Pack 5"), "winnt"),
         "Microsoft Windows NT Workstation 4.0 Service Pack 5 (Build 1381)"},
        {"plain LANMANNT", Plain(Nt(4, 0, 1381, "Service Pack 5"), "LanmanNT"), "Microsoft Windows NT Server 4.0 Service Pack 5 (Build 1381)"},
        {"plain SERVERNT", Plain(Nt(5, 0, 2195, ""), "SERVERNT"), "Microsoft Windows 2000 Advanced Server 5.0  (Build 2195)"},
        {"plain other product type", Plain(Nt(5, 1, 2600, ""), "Embedded"), "Microsoft Windows XP 5.1  (Build 2600)"},
        {"plain, registry unreadable", Plain(Nt(5, 1, 2600, ""), std::nullopt), std::nullopt},
        // The NT 4.0 service pack 6a hotfix.
        {"SP6 with Q246009", With(Nt(4, 0, 1381, "service pack 6"), [](VersionFacts& f) { f.hasQ246009 = true; }),
         "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 1381)"},
        {"SP6 without Q246009", Nt(4, 0, 1381, "Service Pack 6"), "Microsoft Windows NT Workstation 4.0 Service Pack 6 (Build 1381)"},
        {"Q246009 on 5.0 changes nothing", With(Nt(5, 0, 2195, "Service Pack 6"), [](VersionFacts& f) { f.hasQ246009 = true; }),
         "Microsoft Windows 2000 Professional Service Pack 6 (Build 2195)"},
        {"build low 16 bits", Nt(5, 1, 0x12340A28, ""), "Microsoft Windows XP Professional  (Build 2600)"},
    };
    return cases;
}

// Compares the optionals themselves, so a missing name and an empty one are not taken for each
// other. EXPECT_EQ lets the loop go on after a mismatch, and one run reports every failing row by
// its `what`.
TEST(WindowsVersionName, EveryBranchGivesItsPinnedText) {
    for (const Case& c : Cases()) {
        EXPECT_EQ(WindowsVersionName(c.facts), c.expected) << c.what;
    }
}

TEST(WindowsVersionName, AServicePackTextBeyondTheBufferIsCut) {
    // Uncut, the name would have 2047 characters: 21 for "Microsoft Windows XP ", 13 for
    // "Professional ", the 2000 of the service pack and 13 for " (Build 2600)". The cut at 1023
    // leaves 989 of the x characters and drops the build.
    const std::optional<std::string> name = WindowsVersionName(Nt(5, 1, 2600, std::string(2000, 'x')));
    // Stops the test here if there is no name, because the lines below dereference it.
    ASSERT_TRUE(name);
    EXPECT_EQ(name->size(), 1023u);
    // The 21 characters of the product name and the first 10 of "Professional" show that the start
    // of the name is kept and the loss is at the end.
    EXPECT_EQ(name->substr(0, 31), "Microsoft Windows XP Profession");
}

} // namespace
} // namespace lumox::system
