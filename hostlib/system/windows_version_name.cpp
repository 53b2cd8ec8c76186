/*
 * Builds the version name as plain text from the facts it is handed, with no state kept between
 * calls. The platform picks the path: fixed texts for Win32s and the 95 family, and for NT a
 * product name, an edition, then the service pack and build. The pieces are simply appended, so
 * most of them carry their own trailing space. An NT version that no rule knows adds an empty
 * piece and the rest still follows.
 */
#include "hostlib/system/windows_version_name.h"

#include <cctype>
#include <string_view>

namespace lumox::system {
namespace {

// The name was built in a buffer of 1024 characters, its NUL included.
constexpr std::size_t kMaxLength = 1023;

// The equal sizes checked first keep b[i] in range. The casts matter because std::tolower is
// undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// The second character of the service-pack text marks the 95 and 98 updates (" C", " A").
char UpdateLetter(const VersionFacts& f) { return f.servicePack.size() > 1 ? f.servicePack[1] : '\0'; }

// Neither the build nor the service-pack text is shown for this family; only the update letter has
// an effect. Minor 10 with " A " gives "Microsoft Windows 98 SE ", while an unknown minor or
// another major gives an empty name.
std::string FamilyOf95(const VersionFacts& f) {
    if (f.major != 4) return "";
    const char letter = UpdateLetter(f);
    switch (f.minor) {
    case 0: return std::string("Microsoft Windows 95 ") + (letter == 'C' || letter == 'B' ? "OSR2 " : "");
    case 10: return std::string("Microsoft Windows 98 ") + (letter == 'A' || letter == 'B' ? "SE " : "");
    case 90: return "Microsoft Windows Millennium Edition";
    default: return "";
    }
}

// Versions from 5 up without a rule, such as 6.1, give an empty text, so their full name starts
// with the edition.
std::string ProductName(const VersionFacts& f) {
    if (f.major == 6 && f.minor == 0) {
        return f.productType == kProductWorkstation ? "Windows Vista " : "Windows Server \"Longhorn\" ";
    }
    if (f.major == 5 && f.minor == 2) {
        // Tested before the workstation rule, so the R2 flag wins whatever the product type.
        if (f.serverR2) return "Microsoft Windows Server 2003 \"R2\" ";
        if (f.productType == kProductWorkstation && f.architecture == Architecture::X64) {
            return "Microsoft Windows XP Professional x64 Edition ";
        }
        return "Microsoft Windows Server 2003, ";
    }
    if (f.major == 5 && f.minor == 1) return "Microsoft Windows XP ";
    if (f.major == 5 && f.minor == 0) return "Microsoft Windows 2000 ";
    // Takes in 3.51 as well as 4.0.
    if (f.major < 5) return "Microsoft Windows NT ";
    return "";
}

std::string WorkstationEdition(const VersionFacts& f) {
    // Comes first and holds for every version: XP x64 already has its edition in the product name,
    // and 6.1 x64 shows none.
    if (f.architecture == Architecture::X64) return "";
    // Ahead of the suite test, so the personal bit has no effect on major 4.
    if (f.major == 4) return "Workstation 4.0 ";
    if (f.suiteMask & kSuitePersonal) return "Home Edition ";
    return "Professional ";
}

// The first of datacenter, enterprise and blade present decides.
std::string ServerEdition(const VersionFacts& f) {
    // Each flag rules out the later ones, so at most one is true: a mask of 0x82 (datacenter and
    // enterprise) sets only `datacenter`.
    const bool datacenter = f.suiteMask & kSuiteDatacenter;
    const bool enterprise = !datacenter && (f.suiteMask & kSuiteEnterprise);
    const bool blade = !datacenter && !enterprise && (f.suiteMask & kSuiteBlade);
    if (f.major == 5 && f.minor == 2) {
        if (f.architecture == Architecture::Itanium) {
            if (datacenter) return "Datacenter Edition for Itanium-based Systems";
            if (enterprise) return "Enterprise Edition for Itanium-based Systems";
            return "";
        }
        if (f.architecture == Architecture::X64) {
            if (datacenter) return "Datacenter x64 Edition ";
            if (enterprise) return "Enterprise x64 Edition ";
            return "Standard x64 Edition ";
        }
        if (datacenter) return "Datacenter Edition ";
        if (enterprise) return "Enterprise Edition ";
        if (blade) return "Web Edition ";
        return "Standard Edition ";
    }
    if (f.major == 5 && f.minor == 0) {
        if (datacenter) return "Datacenter Server ";
        if (enterprise) return "Advanced Server ";
        return "Server ";
    }
    // Every version other than 5.0 and 5.2 ends here, 6.x included. The mask is tested directly,
    // so the datacenter bit does not hide the enterprise one.
    return (f.suiteMask & kSuiteEnterprise) ? "Server 4.0, Enterprise Edition " : "Server 4.0 ";
}

// Without the extended fields: the registry's product type and the version number.
std::optional<std::string> EditionFromProductOptions(const VersionFacts& f) {
    // None is passed up through NtName and becomes the result of the whole call.
    if (!f.productOptions) return std::nullopt;
    std::string text;
    if (EqualsIgnoringCase(*f.productOptions, "WINNT")) text = "Workstation ";
    else if (EqualsIgnoringCase(*f.productOptions, "LANMANNT")) text = "Server ";
    else if (EqualsIgnoringCase(*f.productOptions, "SERVERNT")) text = "Advanced Server ";
    // An unrecognised product type leaves only the number: "Embedded" on 5.1 gives "5.1 ".
    return text + std::to_string(f.major) + "." + std::to_string(f.minor) + " ";
}

std::string ServicePackAndBuild(const VersionFacts& f) {
    // Only the low 16 bits count: 0x12340A28 shows as 2600. The leading space stays when there is
    // no service pack, which gives two spaces after an edition that ends in one.
    const std::string build = " (Build " + std::to_string(f.build & 0xFFFF) + ")";
    // The whole text has to match, so a service pack already reported as "Service Pack 6a" falls
    // through and is shown unchanged.
    if (f.major == 4 && EqualsIgnoringCase(f.servicePack, "Service Pack 6") && f.hasQ246009) {
        return "Service Pack 6a" + build;
    }
    return f.servicePack + build;
}

// With the extended fields, a product type outside the three known ones adds no edition and the
// name is still given.
std::optional<std::string> NtName(const VersionFacts& f) {
    std::string text = ProductName(f);
    if (f.extended) {
        if (f.productType == kProductWorkstation) text += WorkstationEdition(f);
        else if (f.productType == kProductServer || f.productType == kProductDomainController) text += ServerEdition(f);
    } else {
        const std::optional<std::string> edition = EditionFromProductOptions(f);
        if (!edition) return std::nullopt;
        text += *edition;
    }
    return text + ServicePackAndBuild(f);
}

} // namespace

std::optional<std::string> WindowsVersionName(const VersionFacts& facts) {
    std::optional<std::string> name;
    switch (facts.platformId) {
    case kPlatformWin32s: name = "Microsoft Win32s"; break;
    case kPlatformWindows: name = FamilyOf95(facts); break;
    case kPlatformNt: name = NtName(facts); break;
    default: name = ""; break;
    }
    // Cuts from the end, so an overlong service-pack text costs the build number first.
    if (name && name->size() > kMaxLength) name->resize(kMaxLength);
    return name;
}

} // namespace lumox::system
